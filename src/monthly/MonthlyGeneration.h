#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace common {
class UserInterface;
}
namespace db {
class Connection;
}

namespace monthly {

// What a generation shows while it runs: the builder's progress bar and label, or the terminal.
class GenerationProgress
{
public:
    virtual ~GenerationProgress() = default;
    // Before the first section: the bar at 1 of maximum, the label empty, both shown.
    virtual void start(int maximum) = 0;
    // The section about to be uploaded ("Processing <title>..."), shown at once.
    virtual void section(const QString& label) = 0;
    // The bar one step on.
    virtual void advance() = 0;
    // After the last section: bar and label hidden.
    virtual void finish() = 0;
};

struct GenerationRequest
{
    QStringList checkedTitles; // in list order
    int period = 0;
    QString year;
    int uploadVersion = 2;
};

// The steps of a generation, as the error messages name them ("at line 4.3").
namespace generationStep {
inline const QString LogUpdate = QStringLiteral("4.3");
inline const QString Upload = QStringLiteral("4.6");
inline const QString Refresh = QStringLiteral("6");
} // namespace generationStep

struct SectionFailure
{
    QString title; // empty for a failure outside the sections (the refresh)
    QString description;
    QString step;
};

struct GenerationResult
{
    int processed = 0;
    std::vector<SectionFailure> failures;
    bool succeeded() const { return failures.empty(); }
    QStringList failedTitles() const;
};

// The text of the error message of a failed step.
QString generationErrorText(const QString& description, const QString& step);

// GenerateMonthlyData: for every checked title in list order, logs the run of its section code
// for the period and calls its upload procedure. A failed step is shown ("Application Error")
// and the generation goes on with the next step; the other sections still run. After the last
// section refreshLastUpdated runs (when at least one section was processed) and the closing
// message says what was saved, or which sections were not. Nothing runs when no title is checked.
GenerationResult generateMonthlyData(db::Connection& connection, common::UserInterface& ui,
                                     GenerationProgress& progress, const GenerationRequest& request,
                                     const std::function<void()>& refreshLastUpdated = {});

inline const QString SavedText = QStringLiteral("Summarized Monthly Data was saved.");

} // namespace monthly
