#include "ui/frmChapter5.h"

#include "chapters/DischargeGridModel.h"
#include "chapters/TextGridModel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

namespace {
constexpr std::array<int, 3> tableIndexes{5, 6, 8};
}

frmChapter5::frmChapter5(db::Connection& connection, const config::HospitalConfig& hospitalConfig,
                         std::function<QString()> pediaAge, common::UserInterface& messages, common::Log& log,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChapter5"));
    setWindowTitle(chapters::Chapter5Processor::Caption);

    progressBar1_ = makeChapterProgressBar(this);
    windowUi_ = std::make_unique<ChapterWindowInterface>(messages, progressBar1_);
    processor_ = std::make_unique<chapters::Chapter5Processor>(
        chapters::ProcessorServices{connection, hospitalConfig, std::move(pediaAge), *windowUi_, log});

    txtYear_ = makeChapterYearBox(this);
    txtPatientCount_ = new QLineEdit(this);
    txtPatientCount_->setObjectName(QStringLiteral("txtPatientCount"));
    txtPatientCount_->setReadOnly(true);
    chkCheckMotherID_ = new QCheckBox(
        QStringLiteral("If Service is Obstetrics and no mother taggeed, make service Gynecology"), this);
    chkCheckMotherID_->setObjectName(QStringLiteral("chkCheckMotherID"));
    cmdProcess1_ = new QPushButton(QStringLiteral("Process"), this);
    cmdProcess1_->setObjectName(QStringLiteral("cmdProcess1"));
    cmdStop_ = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop_->setObjectName(QStringLiteral("cmdStop"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Year:"), this));
    top->addWidget(txtYear_);
    top->addWidget(new QLabel(QStringLiteral("Total Patients:"), this));
    top->addWidget(txtPatientCount_);
    top->addWidget(cmdProcess1_);
    top->addWidget(cmdStop_);
    top->addStretch();

    auto* tables = new QHBoxLayout;
    for (std::size_t i = 0; i < tableIndexes.size(); ++i) {
        auto* box = new QLineEdit(processor_->tableName(tableIndexes[i]), this);
        box->setObjectName(QStringLiteral("txtTableName%1").arg(tableIndexes[i]));
        txtTableName_[i] = box;
        tables->addWidget(box);
    }

    auto* grids = new QGridLayout;
    grids->addWidget(makeChapterGrid(QStringLiteral("Grid1"), processor_->grid1Model(), this), 0, 0, 1, 2);
    grids->addWidget(makeChapterGrid(QStringLiteral("Grid2"), processor_->grid2Model(), this), 1, 0, 1, 2);
    grids->addWidget(makeChapterGrid(QStringLiteral("Grid3"), processor_->grid3Model(), this), 2, 0);
    grids->addWidget(makeChapterGrid(QStringLiteral("Grid8"), processor_->grid8Model(), this), 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkCheckMotherID_);
    layout->addLayout(tables);
    layout->addWidget(progressBar1_);
    layout->addLayout(grids, 1);
    resize(1000, 700);

    connect(cmdProcess1_, &QPushButton::clicked, this, [this] { process(); });
    connect(cmdStop_, &QPushButton::clicked, this, [this] { stop(); });
}

frmChapter5::~frmChapter5() = default;

void frmChapter5::setYear(const QString& year)
{
    txtYear_->setText(year);
}

QString frmChapter5::year() const
{
    return txtYear_->text();
}

chapters::RunOutcome frmChapter5::process()
{
    if (!processor_->isRunning()) {
        processor_->setCheckMotherId(chkCheckMotherID_->isChecked());
        for (std::size_t i = 0; i < tableIndexes.size(); ++i)
            processor_->setTableName(tableIndexes[i], txtTableName_[i]->text());
    }
    const chapters::RunOutcome outcome = processor_->run(txtYear_->text());
    txtPatientCount_->setText(processor_->patientCount());
    if (outcome == chapters::RunOutcome::Completed) showFinished(progressBar1_);
    return outcome;
}

void frmChapter5::stop()
{
    processor_->requestStop();
}

} // namespace ui
