#pragma once

#include "chapters/Chapter12Processor.h"
#include "chapters/Chapter5Processor.h"
#include "chapters/Chapter9Processor.h"

namespace annual {
class Workbench;
}

namespace app {

// The single process-wide instances of the chapter 5, 9 and 12 processors, and their hand-over to
// the workbench: its "Summary Of Patients v2" (9), "Process Ver2" (12), "Process Detailed" (5)
// and Process ALL run them for the workbench's year.
class GuiChapterProcessors
{
public:
    explicit GuiChapterProcessors(const chapters::ProcessorServices& services);

    // Registers the three processors; a run that fails or is refused counts as a failed chapter
    // (the processor has already shown why).
    void registerWith(annual::Workbench& workbench);

    chapters::Chapter5Processor& chapter5() { return chapter5_; }
    chapters::Chapter9Processor& chapter9() { return chapter9_; }
    chapters::Chapter12Processor& chapter12() { return chapter12_; }

private:
    chapters::Chapter5Processor chapter5_;
    chapters::Chapter9Processor chapter9_;
    chapters::Chapter12Processor chapter12_;
};

} // namespace app
