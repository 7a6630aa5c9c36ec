// The controls of the hospital profile screen: the v2 frames of the three data tabs, the
// maintenance tab and the button row.
#include "profile/ClassificationLookups.h"
#include "ui/ProfileWidgets.h"
#include "ui/TextBoxHelpers.h"
#include "ui/frmHospitalInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

using namespace profile;

namespace {

// Places the caption label and the control side by side in a new row at the grid's current row
// count, so each call lands below the earlier ones. The column argument shifts the pair right:
// with column 2, the label goes in column 2 and the control in column 3.
void addRow(QGridLayout* grid, QWidget* parent, const QString& caption, QWidget* control, int column = 0)
{
    const int row = grid->rowCount();
    grid->addWidget(profileLabel(parent, caption), row, column);
    grid->addWidget(control, row, column + 1);
}

// "Validity From" and "To" boxes after a check box or caption, in one grid row.
void validityRow(QGridLayout* grid, QWidget* parent, QWidget* lead, QLineEdit* from, QLineEdit* to)
{
    // Uses the same row-count placement as addRow. The lead widget takes column 0 and the two
    // boxes take columns 2 and 4, so every validity pair in one grid lines up under the same
    // columns.
    const int row = grid->rowCount();
    grid->addWidget(lead, row, 0);
    grid->addWidget(profileLabel(parent, QStringLiteral("Validity From")), row, 1);
    grid->addWidget(from, row, 2);
    grid->addWidget(profileLabel(parent, QStringLiteral("To")), row, 3);
    grid->addWidget(to, row, 4);
}

} // namespace

// Creates all of lists_ and itemIds_, including the two quality-management lists that
// buildQualityManagement later moves onto its own frame. This must therefore run before
// buildQualityManagement, or those lists_ entries are still null when it reparents them.
void frmHospitalInfo::buildClassification(QWidget* page, QBoxLayout* layout)
{
    // Every v2 frame is added to v2Frames_, so the whole v2 part can be handled as one group.
    QGroupBox* frame = profileFrame(page, "frmNewDOH", QStringLiteral("A. Classification (v2 EMR)"));
    v2Frames_ << frame;
    auto* grid = new QGridLayout(frame);
    const std::array<std::pair<const char*, const char*>, ProfileListCount> names{{
        {"cmbDOHServiceCapability", "Service Capability"},
        {"cmbDOHGeneral", "    General"},
        {"cmbDOHSpecialty", "    Specialty"},
        {"cmbDOHTraumaCapability", "Trauma Capability"},
        {"cmbDOHNatureOfOwnership", "Nature of Ownership"},
        {"cmbDOHGovernment", "    Government"},
        {"cmbDOHNational", "        National"},
        {"cmbDOHLocal", "        Local"},
        {"cmbDOHPrivate", "    Private"},
        {"cmbQMQualityMgmtType", "Quality Management Type"},
        {"cmbQMPHICAccreditationType", "PhilHealth Accreditation"},
    }};
    // The names array is indexed by the same list constants as lists_, so its order has to match
    // them exactly.
    for (int list = 0; list < ProfileListCount; ++list) {
        // The quality-management lists sit on their own tab.
        const bool quality = list == QualityMgmtTypeList || list == PhilHealthAccreditationList;
        // The two quality lists start with no parent because this frame is not their final home.
        lists_[list] = profileList(quality ? nullptr : frame, names[list].first);
        // Each list gets one hidden item-id box, named txtDOHItemID0 to txtDOHItemID10 by index.
        // These boxes are never added to the grid and only carry values.
        auto* hidden = profileBox(frame, "txtDOHItemID");
        hidden->setObjectName(QStringLiteral("txtDOHItemID%1").arg(list));
        hidden->setVisible(false);
        itemIds_[list] = hidden;
    }
    txtDOHSpecialtySpecify_ = profileBox(frame, "txtDOHSpecialtySpecify");
    txtDOHOwnershipOthers_ = profileBox(frame, "txtDOHOwnershipOthers");
    // This range and the one below depend on the list constants following the order of names. The
    // "Specify" box can then fall straight after Specialty, and "Others" straight after Private.
    for (int list = ServiceCapabilityList; list <= SpecialtyList; ++list)
        addRow(grid, frame, QLatin1String(names[list].second), lists_[list]);
    addRow(grid, frame, QStringLiteral("        Specify"), txtDOHSpecialtySpecify_);
    for (int list = TraumaCapabilityList; list <= PrivateList; ++list)
        addRow(grid, frame, QLatin1String(names[list].second), lists_[list]);
    addRow(grid, frame, QStringLiteral("    Others"), txtDOHOwnershipOthers_);
    // Column 1 holds the controls, so stretching it widens the lists and boxes rather than the
    // captions.
    grid->setColumnStretch(1, 1);
    layout->addWidget(frame);
}

// Requires buildClassification to have run, because the quality-management and PhilHealth lists it
// reparents are created there.
void frmHospitalInfo::buildQualityManagement(QWidget* page, QBoxLayout* layout)
{
    QGroupBox* frame =
        profileFrame(page, "frmNewDOHQuality", QStringLiteral("B. Quality Management (v2 EMR)"));
    v2Frames_ << frame;
    auto* outer = new QVBoxLayout(frame);
    auto* top = new QGridLayout;
    // Setting the parent to this frame gives these two lists a home. Adding them to a layout below
    // would reparent them anyway, but this covers them first.
    lists_[QualityMgmtTypeList]->setParent(frame);
    lists_[PhilHealthAccreditationList]->setParent(frame);
    txtQMDescription_ = profileBox(frame, "txtQMDescription");
    txtQMCertifyingBody_ = profileBox(frame, "txtQMCertifyingBody");
    addRow(top, frame, QStringLiteral("Quality Management Type"), lists_[QualityMgmtTypeList]);
    addRow(top, frame, QStringLiteral("Description"), txtQMDescription_);
    addRow(top, frame, QStringLiteral("Certifying Body"), txtQMCertifyingBody_);
    top->setColumnStretch(1, 1);
    outer->addLayout(top);

    auto* dates = new QGridLayout;
    const std::array<const char*, ProfileDateCount> dateNames{
        "dtpValidityFrom",     "dtpValidityTo",     "dtpValidityFromINTL",  "dtpValidityToINTL",
        "dtpValidityFromPHIC", "dtpValidityToPHIC", "dtpValidityFromPCAHO", "dtpValidityToPCAHO"};
    // The dateNames entries pair up as from/to for ISO, international, PhilHealth and PCAHO, in
    // the order the date constants index dates_.
    for (int d = 0; d < ProfileDateCount; ++d)
        dates_[d] = dateBox(frame, dateNames[d]);
    chkQMISO_ = profileCheck(frame, "chkQMISO", QStringLiteral("1. ISO Certified"));
    chkQMInternational_ =
        profileCheck(frame, "chkQMInternational", QStringLiteral("2. International Accreditation"));
    chkQMgmtPCAHO_ = profileCheck(frame, "chkQMgmtPCAHO", QStringLiteral("4. PCAHO"));
    validityRow(dates, frame, chkQMISO_, dates_[ValidityFromDate], dates_[ValidityToDate]);
    validityRow(dates, frame, chkQMInternational_, dates_[InternationalFromDate],
                dates_[InternationalToDate]);
    // The PhilHealth entry has no check box. A caption plus the list is wrapped in one zero-margin
    // widget so it can fill the single lead cell that validityRow expects.
    auto* phic = new QWidget(frame);
    auto* phicRow = new QHBoxLayout(phic);
    phicRow->setContentsMargins(0, 0, 0, 0);
    phicRow->addWidget(profileLabel(phic, QStringLiteral("3. PhilHealth Accreditation")));
    phicRow->addWidget(lists_[PhilHealthAccreditationList], 1);
    validityRow(dates, frame, phic, dates_[PhilHealthFromDate], dates_[PhilHealthToDate]);
    validityRow(dates, frame, chkQMgmtPCAHO_, dates_[PcahoFromDate], dates_[PcahoToDate]);
    // Column 5 is past the last used column (4). Stretching that empty column soaks up extra
    // width, so the date boxes keep their size.
    dates->setColumnStretch(5, 1);
    outer->addLayout(dates);
    layout->addWidget(frame);
}

// Reads dates_[ValidityFromDate] at the end, so buildQualityManagement must come first or the
// digits-only filter gets a null box.
void frmHospitalInfo::buildBedCapacity(QWidget* page, QBoxLayout* layout)
{
    QGroupBox* frame = profileFrame(page, "frmNewDOHBeds", QStringLiteral("C. Bed Capacity (v2 EMR)"));
    v2Frames_ << frame;
    auto* grid = new QGridLayout(frame);
    txtBCAuthorizedBeds_ = profileBox(frame, "txtBCAuthorizedBeds", 80);
    txtBCImplementingBeds_ = profileBox(frame, "txtBCImplementingBeds", 80);
    txtBCAdditionalBeds_ = profileBox(frame, "txtBCAdditionalBeds", 80);
    addRow(grid, frame, QStringLiteral("Authorized Beds"), txtBCAuthorizedBeds_);
    addRow(grid, frame, QStringLiteral("Implementing Beds"), txtBCImplementingBeds_);
    addRow(grid, frame, QStringLiteral("Additional Beds"), txtBCAdditionalBeds_);
    // Column 2 is empty, so stretching it keeps the 80-wide bed boxes from widening.
    grid->setColumnStretch(2, 1);
    layout->addWidget(frame);
    // The digits-only key filter goes on the three bed counts and also on the ISO "Validity From"
    // date box.
    for (QLineEdit* box :
         {txtBCAuthorizedBeds_, txtBCImplementingBeds_, txtBCAdditionalBeds_, dates_[ValidityFromDate]})
        KeyFilter::digitsOnly(box, services_.ui);
}

void frmHospitalInfo::buildSummary(QWidget* page, QBoxLayout* layout)
{
    QGroupBox* frame = profileFrame(page, "fraSummary", QStringLiteral("Hospital"));
    auto* column = new QVBoxLayout(frame);
    lblSummary_ = profileLabel(frame, QString());
    lblSummary_->setObjectName(QStringLiteral("lblSummary"));
    // Plain text format stops a facility name containing markup from being rendered as rich text.
    lblSummary_->setTextFormat(Qt::PlainText);
    lblSummary_->setWordWrap(true);
    column->addWidget(lblSummary_);
    QLabel* hint =
        profileLabel(frame, QStringLiteral("A. Classification, B. Quality Management and C. Bed "
                                           "Capacity hold the DOH profile (v2 EMR). Tick \"Show V1\" "
                                           "for the older Section I information."));
    hint->setWordWrap(true);
    column->addWidget(hint);
    layout->addWidget(frame);
}

// Depends on v1_ having built txtFacilityName. The facility code is read through the shared
// reference, so it reflects the latest saved code. For example, "General Hospital" with code "123"
// shows as two lines: the name, then "DOH facility code: 123".
void frmHospitalInfo::showSummary()
{
    lblSummary_->setText(
        QStringLiteral("%1\nDOH facility code: %2").arg(v1_.txtFacilityName->text(), services_.hospitalCode));
}

// The layout is installed on the page itself, with the Admin grid above and the script output
// filling the rest.
void frmHospitalInfo::buildConfiguration(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    QGroupBox* admin = profileFrame(page, "fraAdmin", QStringLiteral("Admin"));
    auto* grid = new QGridLayout(admin);
    txtDOHhfhudcode_ = profileBox(admin, "txtDOHhfhudcode", 220);
    grid->addWidget(profileLabel(admin, QStringLiteral("DOHhfhudcode ")), 0, 0);
    grid->addWidget(txtDOHhfhudcode_, 0, 1, 1, 2);

    // Each button's minimum width is its caption's pixel advance plus 32, so long captions such as
    // "Set default configuration" are never clipped.
    const auto button = [&](const char* name, const QString& caption, int row, int column, auto slot) {
        QPushButton* b = profileButton(admin, name, caption);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 32);
        grid->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    grid->addWidget(profileLabel(admin, QStringLiteral("Mapping configuration")), 1, 0);
    button("cmdReloadConfig", QStringLiteral("Reload Config"), 1, 1, [this] { reloadConfig(); });
    button("cmdConfig", QStringLiteral("Configuration..."), 1, 2, [this] { browseConfig(); });
    button("cmdDefaultConfig", QStringLiteral("Set default configuration"), 2, 1,
           [this] { setDefaultConfig(); });
    button("cmdResetDB", QStringLiteral("Reset DB"), 2, 2, [this] { resetDb(); });
    grid->addWidget(profileLabel(admin, QStringLiteral("Setup and scripts")), 3, 0);
    // The service callbacks are optional. An empty std::function makes the button do nothing.
    button("cmdDOHSetup", QStringLiteral("DOH Setup..."), 3, 1, [this] {
        if (services_.openDohSetup) services_.openDohSetup();
    });
    button("cmdResetTableName", QStringLiteral("Reset Table Names"), 3, 2, [this] {
        if (services_.resetTableNames) services_.resetTableNames();
    });
    // txtSQL_ is created only after this button, but the lambda reads it when clicked, by which
    // time it exists. The box receives the script text the callback returns.
    button("cmdGenerateScripts", QStringLiteral("Re-generate Scripts"), 4, 1, [this] {
        if (services_.regenerateScripts) txtSQL_->setPlainText(services_.regenerateScripts());
    });
    grid->setColumnStretch(3, 1);
    layout->addWidget(admin);
    txtSQL_ = new QPlainTextEdit(page);
    txtSQL_->setObjectName(QStringLiteral("txtSQL"));
    txtSQL_->setReadOnly(true);
    txtSQL_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(txtSQL_, 1);
}

// Returns a layout with no owner. The caller must install it, or the layout leaks, although the
// widgets it holds are still children of this window.
QLayout* frmHospitalInfo::buildButtons()
{
    auto* column = new QVBoxLayout;
    txtVerify_ = new QPlainTextEdit(this);
    txtVerify_->setObjectName(QStringLiteral("txtVerify"));
    txtVerify_->setReadOnly(true);
    // The verify box is sized to five text lines plus 12 pixels for frame and margins.
    txtVerify_->setFixedHeight(txtVerify_->fontMetrics().lineSpacing() * 5 + 12);
    column->addWidget(txtVerify_);

    auto* row = new QHBoxLayout;
    chkShowV1_ = profileCheck(this, "chkShowV1", QStringLiteral("Show V1"));
    row->addWidget(chkShowV1_);
    row->addStretch(1);
    const auto button = [&](const char* name, const QString& caption, auto slot) {
        QPushButton* b = profileButton(this, name, caption);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // The v1 buttons are collected in v1Buttons_, apart from the always-present v2 and Cancel
    // buttons, so they can be shown or hidden with the v1 part.
    v1Buttons_ << button("cmdVerifyV1", QStringLiteral("Verify v1"), [this] { verifyV1(); });
    v1Buttons_ << button("cmdSaveV1", QStringLiteral("&Save v1"), [this] { saveV1(); });
    button("cmdVerifyV2", QStringLiteral("Verify v2"), [this] { verifyV2(); });
    button("cmdSave", QStringLiteral("&Save v2 EMR"), [this] { saveV2(); });
    // Cancel goes through close(), so closeEvent runs as it does for the window's own close
    // button.
    button("cmdCancel", QStringLiteral("Cancel"), [this] { close(); });
    column->addLayout(row);
    // Ticking "Show V1" calls showV1 with the new checked state.
    connect(chkShowV1_, &QCheckBox::toggled, this, &frmHospitalInfo::showV1);
    return column;
}

} // namespace ui
