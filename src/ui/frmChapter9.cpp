#include "ui/frmChapter9.h"

#include "chapters/TextGridModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

frmChapter9::frmChapter9(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                         std::function<QString()> pediaAge, common::UserInterface& messages, common::Log& log,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChapter9"));
    setWindowTitle(chapters::Chapter9Processor::Caption);

    progressBar1_ = makeChapterProgressBar(this);
    progressBar1_->setVisible(false);
    windowUi_ = std::make_unique<ChapterWindowInterface>(messages, progressBar1_);
    processor_ = std::make_unique<chapters::Chapter9Processor>(
        chapters::ProcessorServices{connection, hospitalConfig, std::move(pediaAge), *windowUi_, log});

    txtYear_ = makeChapterYearBox(this);
    cmdProcess1_ = new QPushButton(QStringLiteral("Process"), this);
    cmdProcess1_->setObjectName(QStringLiteral("cmdProcess1"));
    cmdStop_ = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop_->setObjectName(QStringLiteral("cmdStop"));
    cmdStop_->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year:"), this));
    top->addWidget(txtYear_);
    top->addWidget(cmdProcess1_);
    top->addWidget(cmdStop_);
    top->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progressBar1_);
    // Grid1 is a small work grid; the diagnoses below take the height.
    QTableView* grid1 = makeChapterGrid(QStringLiteral("Grid1"), processor_->grid1Model(), this);
    grid1->setMaximumHeight(grid1->verticalHeader()->defaultSectionSize() * 4);
    layout->addWidget(grid1);
    layout->addWidget(makeChapterGrid(QStringLiteral("Grid2"), processor_->grid2Model(), this), 1);
    resize(700, 600);

    connect(cmdProcess1_, &QPushButton::clicked, this, [this] { process(); });
    connect(cmdStop_, &QPushButton::clicked, this, [this] { processor_->requestStop(); });
}

frmChapter9::~frmChapter9() = default;

void frmChapter9::setYear(const QString& year)
{
    txtYear_->setText(year);
}

QString frmChapter9::year() const
{
    return txtYear_->text();
}

void frmChapter9::setTableNames(const QString& summaryTable, const QString& diagnosisTable)
{
    processor_->setSummaryTable(summaryTable);
    processor_->setDiagnosisTable(diagnosisTable);
}

chapters::RunOutcome frmChapter9::process()
{
    const bool first = !processor_->isRunning();
    if (first) {
        progressBar1_->setVisible(true);
        cmdStop_->setVisible(true);
    }
    const chapters::RunOutcome outcome = processor_->run(txtYear_->text());
    if (first) {
        progressBar1_->setVisible(false);
        cmdStop_->setVisible(false);
    }
    return outcome;
}

} // namespace ui
