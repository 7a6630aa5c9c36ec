#pragma once

#include "printing/PageLayout.h"
#include "printing/ReportDocument.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QToolButton;

namespace common {
class UserInterface;
}
namespace printing {
class ReportEngine;
}

namespace ui {

// The report viewer: the report's pages in a preview, "&Print" (prints, then closes), "&More"
// (shows or hides the panel with print-without-closing and the spreadsheet and rich-text exports).
// The pages are drawn by the report engine's one page painter, as printed and exported.
class frmReportViewerShared : public QDialog
{
    Q_OBJECT
public:
    // document: fills the report to show (CurrentReport for ShowReport). Throws what the fill throws.
    frmReportViewerShared(std::function<printing::ReportDocument()> document, common::UserInterface& ui,
                          QWidget* parent = nullptr);
    ~frmReportViewerShared() override;

    bool DirectPrint = false;
    bool ShowGroupTree = false;
    QString FileCaption;

    // Prepares a printer for one print; false cancels it. The default is the print dialog.
    void setPrinterSetup(std::function<bool(QPrinter&)> setup) { printerSetup_ = std::move(setup); }
    // Asks for an export file name (caption, filter); empty cancels. The default is a save dialog.
    void setFileNameAsker(std::function<QString(const QString&, const QString&)> ask)
    {
        askFileName_ = std::move(ask);
    }
    // Runs when the window closes (ShowReport: release CurrentReport).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    // Window load: fills the report, then prints it (DirectPrint) or shows it.
    void load();
    const printing::PagedReport& pages() const { return paged_; }

    // The filters of the two exports.
    static const QString ExcelFilter;
    static const QString RtfFilter;

public slots:
    void print();         // imgPrint: the window stays open
    void printAndClose(); // cmdPrint
    void toggleMore();    // cmdMore
    void exportExcel();   // imgExcel
    void exportRtf();     // imgRTF

protected:
    void done(int result) override;

private:
    void exportTo(const QString& filter, const QString& defaultSuffix);

    std::function<printing::ReportDocument()> document_;
    common::UserInterface& ui_;
    std::function<bool(QPrinter&)> printerSetup_;
    std::function<QString(const QString&, const QString&)> askFileName_;
    std::function<void()> onClose_;
    printing::ReportDocument filled_;
    printing::PagedReport paged_;
    QPrintPreviewWidget* viewer_ = nullptr; // CRViewer1
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdMore_ = nullptr;
    QFrame* pctMore_ = nullptr;
};

// ShowReport: a new viewer of CurrentReport with its group-tree setting, caption and direct-print
// setting; modal when asked. The viewer releases CurrentReport when it closes.
void showReport(printing::ReportEngine& engine, common::UserInterface& ui, bool showGroupTree,
                const QString& caption, bool directPrint, bool modal, QWidget* parent = nullptr);

} // namespace ui
