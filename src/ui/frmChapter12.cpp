#include "ui/frmChapter12.h"

#include "chapters/TextGridModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

frmChapter12::frmChapter12(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                           std::function<QString()> pediaAge, common::UserInterface& messages,
                           common::Log& log, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChapter12"));
    setWindowTitle(chapters::Chapter12Processor::Caption);

    progressBar1_ = makeChapterProgressBar(this);
    windowUi_ = std::make_unique<ChapterWindowInterface>(messages, progressBar1_);
    processor_ = std::make_unique<chapters::Chapter12Processor>(
        chapters::ProcessorServices{connection, hospitalConfig, std::move(pediaAge), *windowUi_, log});

    txtYear_ = makeChapterYearBox(this);
    txtTableName_ = new QLineEdit(processor_->tableName(), this);
    txtTableName_->setObjectName(QStringLiteral("txtTableName"));
    cmdProcess1_ = new QPushButton(QStringLiteral("Process"), this);
    cmdProcess1_->setObjectName(QStringLiteral("cmdProcess1"));
    cmdStop_ = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop_->setObjectName(QStringLiteral("cmdStop"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year:"), this));
    top->addWidget(txtYear_);
    top->addWidget(txtTableName_);
    top->addWidget(cmdProcess1_);
    top->addWidget(cmdStop_);
    top->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progressBar1_);
    layout->addWidget(makeChapterGrid(QStringLiteral("Grid1"), processor_->grid1Model(), this), 1);
    layout->addWidget(makeChapterGrid(QStringLiteral("Grid2"), processor_->grid2Model(), this), 1);
    resize(700, 600);

    connect(cmdProcess1_, &QPushButton::clicked, this, [this] { process(); });
    connect(cmdStop_, &QPushButton::clicked, this, [this] { processor_->requestStop(); });
}

frmChapter12::~frmChapter12() = default;

void frmChapter12::setYear(const QString& year)
{
    txtYear_->setText(year);
}

QString frmChapter12::year() const
{
    return txtYear_->text();
}

chapters::RunOutcome frmChapter12::process()
{
    if (!processor_->isRunning()) processor_->setTableName(txtTableName_->text());
    const chapters::RunOutcome outcome = processor_->run(txtYear_->text());
    if (outcome == chapters::RunOutcome::Completed) showFinished(progressBar1_);
    return outcome;
}

} // namespace ui
