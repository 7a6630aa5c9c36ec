/*
 * Builds the older Section I (v1) controls across the four data tabs and moves values between them
 * and a profile::SectionIInfo. build puts one frame on each tab, each preceded by an italic "v1
 * Manual" label, and records every label and frame in frames so that setVisible shows or hides the
 * v1 part as a whole. show copies a SectionIInfo into the controls and read builds one back from
 * them; both dereference controls created by build, so build must run first. populateLocalCombo
 * fills the two pick lists, and it must run before show, because show selects items by their text.
 * The option groups number their buttons from 1, which leaves 0 free to mean "none chosen" in the
 * stored values.
 */
#include "ui/frmHospitalInfoV1.h"

#include "profile/ClassificationLookups.h"
#include "ui/ProfileWidgets.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ui {

namespace {

// A v1 frame with its "v1  Manual" label.
QGroupBox* v1Frame(QWidget* page, QBoxLayout* layout, const char* name, const QString& title,
                   QList<QWidget*>& frames)
{
    // The label is placed ahead of its frame in the tab's layout, and both go into frames so
    // hiding one never leaves the other showing.
    auto* label = profileLabel(page, QStringLiteral("v1  Manual"));
    label->setObjectName(QStringLiteral("lblV1"));
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    auto* frame = profileFrame(page, name, title);
    layout->addWidget(label);
    layout->addWidget(frame);
    frames << label << frame;
    return frame;
}

// An exclusive group will not let its checked button be unchecked directly. Exclusivity is
// therefore lifted while every button is set to match the id, then restored. An id that matches no
// button, such as 0, leaves the whole group unchecked.
void setOption(QButtonGroup* group, int id)
{
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

// Unlike addRow in the build file, the caller chooses the row. The control may span several
// columns, as in a span of 2 for a wide box.
void row(QGridLayout* grid, int r, QWidget* parent, const QString& caption, QWidget* control, int span = 1)
{
    grid->addWidget(profileLabel(parent, caption), r, 0);
    grid->addWidget(control, r, 1, 1, span);
}

} // namespace

// Index 0 of pages and layouts is the Hospital Information tab, 1 Classification, 2 Quality
// Management and 3 Bed Capacity. Every control pointer is assigned inside the call that places it.
void HospitalInfoV1::build(std::array<QWidget*, 4> pages, std::array<QBoxLayout*, 4> layouts)
{
    // Hospital Information tab: name, addresses and contact numbers.
    QGroupBox* general = v1Frame(pages[0], layouts[0], "fraV1General",
                                 QStringLiteral("ver1.  Standard DOH Reporting (Manual) "), frames);
    auto* g = new QGridLayout(general);
    int r = 0;
    row(g, r++, general, QStringLiteral("Name of Health Facility"),
        txtFacilityName = profileBox(general, "txtFacilityName"));
    row(g, r++, general, QStringLiteral("Complete Address"),
        txtCompleteAddress = profileBox(general, "txtCompleteAddress"));
    row(g, r++, general, QStringLiteral("Street Address"),
        txtStreetAddress = profileBox(general, "txtStreetAddress"));
    row(g, r++, general, QStringLiteral("Municipality / City"),
        txtMunicipality = profileBox(general, "txtMunicipality"));
    row(g, r++, general, QStringLiteral("Province"), txtProvince = profileBox(general, "txtProvince"));
    row(g, r++, general, QStringLiteral("Region"), txtRegion = profileBox(general, "txtRegion"));
    row(g, r++, general, QStringLiteral("Contact No."), txtContactNo = profileBox(general, "txtContactNo"));
    row(g, r++, general, QStringLiteral("Fax No."), txtFaxNo = profileBox(general, "txtFaxNo"));
    row(g, r++, general, QStringLiteral("Email Address"),
        txtEmailAddress = profileBox(general, "txtEmailAddress"));

    // Classification tab: levels, general or special, specialty, trauma, ownership.
    QGroupBox* classification =
        v1Frame(pages[1], layouts[1], "fraV1Classification", QStringLiteral("Classification"), frames);
    auto* c = new QGridLayout(classification);
    const std::array<std::pair<const char*, const char*>, 7> levelBoxes{{
        {"chkBirthingHome", "Birthing Home"},
        {"chkInfirmary", "Infirmary"},
        {"chkAcuteChronic", "Acute-Chronic Psychiatric Care Facility"},
        {"chkCustodialPsychiatric", "Custodial Psychiatric Care Facility"},
        {"chkFirstLevel", "First Level Referral Hospital/Primary Care"},
        {"chkSecondLevel", "Second Level Referral Hospital/Secondary Care"},
        {"chkThirdLevel", "Third Level Referral Hospital/Tertiary Care"},
    }};
    // The levels fill columns four rows deep, each spanning two grid columns. For example, i = 5
    // goes to row 5 % 4 = 1 and column (5 / 4) * 2 = 2.
    for (std::size_t i = 0; i < levelBoxes.size(); ++i) {
        levels[i] = profileCheck(classification, levelBoxes[i].first, QLatin1String(levelBoxes[i].second));
        c->addWidget(levels[i], int(i % 4), int(i / 4) * 2, 1, 2);
    }
    optGeneral = profileOption(classification, "optGeneral", QStringLiteral("General"));
    optSpecial = profileOption(classification, "optSpecial", QStringLiteral("Special, Specify"));
    txtSpecialSpecify = profileBox(classification, "txtSpecialSpecify");
    // This group gives no explicit ids, so read decides General or Special from optSpecial alone,
    // not from checkedId.
    auto* kind = new QButtonGroup(classification);
    kind->addButton(optGeneral);
    kind->addButton(optSpecial);
    c->addWidget(optGeneral, 4, 0);
    c->addWidget(optSpecial, 4, 1);
    c->addWidget(txtSpecialSpecify, 4, 2, 1, 2);

    specialty = new QButtonGroup(classification);
    const std::array<std::pair<const char*, const char*>, 4> particular{{
        {"optParticularDisease", "Treats Particular Disease "},
        {"optParticularOrgan", "Treats Particular Organ"},
        {"optParticularPatient", "Treats Particular Class of Patient"},
        {"optOthers", "Others"},
    }};
    // The specialty options get ids 1 to 4 and sit two per row from row 5. For example, i = 3
    // ("Others") lands at row 6, column 2.
    for (std::size_t i = 0; i < particular.size(); ++i) {
        auto* option =
            profileOption(classification, particular[i].first, QLatin1String(particular[i].second));
        specialty->addButton(option, int(i) + 1);
        c->addWidget(option, 5 + int(i / 2), int(i % 2) * 2, 1, 2);
    }
    trauma = new QButtonGroup(classification);
    auto* capable = profileOption(classification, "optTraumaCapable", QStringLiteral("Trauma Capable"));
    auto* receiving = profileOption(classification, "optTraumaReceiving", QStringLiteral("Trauma Receiving"));
    // Trauma ids are 1 for capable and 2 for receiving. A stored 0 means neither, and show turns
    // that into an unchecked group.
    trauma->addButton(capable, 1);
    trauma->addButton(receiving, 2);
    c->addWidget(capable, 7, 0, 1, 2);
    c->addWidget(receiving, 7, 2, 1, 2);

    ownership = new QButtonGroup(classification);
    const std::array<std::pair<const char*, const char*>, 11> owners{{
        {"optNational", "National - DOH Retained/Renationalized"},
        {"optLocal", "Local :"},
        {"optOtherAgency", "Others ( Specify )"},
        {"optSingleProprietor", "Single Proprietorship/Partnership/Corp"},
        {"optReligious", "Religious"},
        {"optCivicOrganization", "Civic Organization"},
        {"optFoundation", "Foundation"},
        {"optDNDDOJ", "DND / DOJ"},
        {"optSUCs", "State Universities and Colleges ( SUCs )"},
        {"optGovOthers", "Others ( Specify )"},
        {"optPrivateOthers", "Others ( Specify )"},
    }};
    // Government options on the left, private ones on the right.
    const std::array<std::pair<int, int>, 11> place{
        {{8, 0}, {9, 0}, {10, 0}, {8, 2}, {9, 2}, {10, 2}, {11, 2}, {11, 0}, {12, 0}, {13, 0}, {12, 2}}};
    // Ownership ids are 1 to 11 in owners order, and place gives each option's grid cell. For
    // example, id 4 ("Single Proprietorship") sits at row 8, column 2.
    for (std::size_t i = 0; i < owners.size(); ++i) {
        auto* option = profileOption(classification, owners[i].first, QLatin1String(owners[i].second));
        ownership->addButton(option, int(i) + 1);
        c->addWidget(option, place[i].first, place[i].second);
    }
    // The local list and the specify boxes sit in the cell to the right of their options: Local at
    // (9,0) with this list at (9,1), agency at (10,0)/(10,1), government others at (13,0)/(13,1),
    // and private others at (12,2)/(12,3).
    cmbLocal = profileList(classification, "cmbLocal");
    cmbLocal->setMinimumContentsLength(12);
    c->addWidget(cmbLocal, 9, 1);
    c->addWidget(txtOtherAgencySpecify = profileBox(classification, "txtOtherAgencySpecify"), 10, 1);
    c->addWidget(txtGovOthers = profileBox(classification, "txtGovOthers"), 13, 1);
    c->addWidget(txtPrivateOthers = profileBox(classification, "txtPrivateOthers"), 12, 3);

    // Quality management tab.
    QGroupBox* quality =
        v1Frame(pages[2], layouts[2], "fraV1QualityManagement", QStringLiteral("Quality Management"), frames);
    // Row 0 is reserved for the "Specify" and "Validity" headings added further down. Column 1
    // holds specify controls and column 2 validity text for rows 1 to 7.
    auto* q = new QGridLayout(quality);
    q->addWidget(chkCertifiedISO =
                     profileCheck(quality, "chkCertifiedISO", QStringLiteral("Certified ISO, Specify")),
                 1, 0);
    q->addWidget(txtCertifiedISO = profileBox(quality, "txtCertifiedISO"), 1, 1);
    q->addWidget(txtCertifiedISOValidity = profileBox(quality, "txtCertifiedISOValidity"), 1, 2);
    q->addWidget(chkPCAHO = profileCheck(quality, "chkPCAHO", QStringLiteral("PCAHO")), 2, 0);
    q->addWidget(txtPCAHOValidity = profileBox(quality, "txtPCAHOValidity"), 2, 2);
    q->addWidget(chkOtherCertifying =
                     profileCheck(quality, "chkOtherCertifying", QStringLiteral("Other Certifying Body")),
                 3, 0);
    q->addWidget(txtOtherCertifyingSpecify = profileBox(quality, "txtOtherCertifyingSpecify"), 3, 1);
    q->addWidget(txtOtherCertifyingValidity = profileBox(quality, "txtOtherCertifyingValidity"), 3, 2);
    q->addWidget(chkISOCertified = profileCheck(quality, "chkISOCertified", QStringLiteral("ISO Certified")),
                 4, 0);
    q->addWidget(txtISOCertified = profileBox(quality, "txtISOCertified"), 4, 2);
    q->addWidget(chkIntlAccreditation = profileCheck(quality, "chkIntlAccreditation",
                                                     QStringLiteral("International Accreditation")),
                 5, 0);
    q->addWidget(txtIntlAccreditation = profileBox(quality, "txtIntlAccreditation"), 5, 2);
    q->addWidget(chkPhicAccreditation = profileCheck(quality, "chkPhicAccreditation",
                                                     QStringLiteral("PhilHealth Accreditation")),
                 6, 0);
    q->addWidget(cmbPhilAccreditation = profileList(quality, "cmbPhilAccreditation"), 6, 1);
    q->addWidget(txtPhicAccreditation = profileBox(quality, "txtPhicAccreditation"), 6, 2);
    q->addWidget(chkQMPCAHO = profileCheck(quality, "chkQMPCAHO", QStringLiteral("PCAHO")), 7, 0);
    q->addWidget(txtQMPCAHO = profileBox(quality, "txtQMPCAHO"), 7, 2);
    q->addWidget(profileLabel(quality, QStringLiteral("Specify")), 0, 1);
    q->addWidget(profileLabel(quality, QStringLiteral("Validity")), 0, 2);
    // Reserves room for 18 characters so accreditation names are not cut short in the closed list.
    cmbPhilAccreditation->setMinimumContentsLength(18);

    // Bed capacity tab.
    QGroupBox* beds =
        v1Frame(pages[3], layouts[3], "fraV1BedCapacity", QStringLiteral("Bed Capacity"), frames);
    auto* b = new QGridLayout(beds);
    row(b, 0, beds, QStringLiteral("Authorized Bed Capacity"),
        txtAuthorizedBed = profileBox(beds, "txtAuthorizedBed", 80));
    row(b, 1, beds, QStringLiteral("Actual / Implementing Beds"),
        txtActualBed = profileBox(beds, "txtActualBed", 80));
    row(b, 2, beds, QStringLiteral("Additional Bed Used"),
        txtAdditionalBed = profileBox(beds, "txtAdditionalBed", 80));
    b->setColumnStretch(2, 1);
}

// Only the labels and frames are toggled. The controls inside each frame hide and show with it.
void HospitalInfoV1::setVisible(bool visible)
{
    for (QWidget* frame : frames)
        frame->setVisible(visible);
}

// Clearing first keeps repeated calls from appending the same choices twice.
void HospitalInfoV1::populateLocalCombo()
{
    cmbLocal->clear();
    cmbLocal->addItems(profile::localChoices());
    cmbPhilAccreditation->clear();
    cmbPhilAccreditation->addItems(profile::philAccreditationChoices());
}

void HospitalInfoV1::show(const profile::SectionIInfo& s)
{
    txtFacilityName->setText(s.facilityName);
    txtCompleteAddress->setText(s.completeAddress);
    txtRegion->setText(s.region);
    txtContactNo->setText(s.contactNo);
    txtFaxNo->setText(s.faxNo);
    txtEmailAddress->setText(s.emailAddress);
    const std::array<bool, 7> ticked{s.birthingHome, s.infirmary,   s.acuteChronic, s.custodialPsychiatric,
                                     s.firstLevel,   s.secondLevel, s.thirdLevel};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i]->setChecked(ticked[i]);
    (s.special ? optSpecial : optGeneral)->setChecked(true);
    txtSpecialSpecify->setText(s.specialSpecify);
    // ownershipOption turns the stored ownership into a button id. An id that matches no button
    // clears the group, through setOption.
    setOption(ownership, profile::ownershipOption(s.ownership));
    txtOtherAgencySpecify->setText(s.otherAgencySpecify);
    chkCertifiedISO->setChecked(s.certifiedIso);
    txtCertifiedISO->setText(s.certifiedIsoSpecify);
    chkPCAHO->setChecked(s.pcaho);
    chkOtherCertifying->setChecked(s.otherCertifying);
    txtOtherCertifyingSpecify->setText(s.otherCertifyingSpecify);
    txtCertifiedISOValidity->setText(s.certifiedIsoValidity);
    txtPCAHOValidity->setText(s.pcahoValidity);
    txtOtherCertifyingValidity->setText(s.otherCertifyingValidity);
    txtAuthorizedBed->setText(s.authorizedBed);
    txtActualBed->setText(s.actualBed);
    txtAdditionalBed->setText(s.additionalBed);
    txtStreetAddress->setText(s.streetAddress);
    txtMunicipality->setText(s.municipality);
    txtProvince->setText(s.province);

    // A stored 0, which read writes when nothing was chosen, matches no id and so clears the
    // group.
    setOption(specialty, s.specialty);
    setOption(trauma, s.trauma);
    // findText returns -1 for text not in the list, such as an empty value, and index -1 leaves no
    // item selected. The list must already be filled by populateLocalCombo.
    cmbLocal->setCurrentIndex(cmbLocal->findText(s.localParticular));
    txtGovOthers->setText(s.govOthers);
    txtPrivateOthers->setText(s.privateOthers);
    chkISOCertified->setChecked(s.qmIso);
    chkIntlAccreditation->setChecked(s.qmInternational);
    chkPhicAccreditation->setChecked(s.qmPhilHealth);
    chkQMPCAHO->setChecked(s.qmPcaho);
    txtISOCertified->setText(s.isoPeriod);
    txtIntlAccreditation->setText(s.internationalPeriod);
    txtPhicAccreditation->setText(s.philHealthPeriod);
    txtQMPCAHO->setText(s.pcahoPeriod);
    cmbPhilAccreditation->setCurrentIndex(cmbPhilAccreditation->findText(s.philHealthParticular));
}

profile::SectionIInfo HospitalInfoV1::read() const
{
    profile::SectionIInfo s;
    s.facilityName = txtFacilityName->text();
    s.completeAddress = txtCompleteAddress->text();
    s.region = txtRegion->text();
    s.contactNo = txtContactNo->text();
    s.faxNo = txtFaxNo->text();
    s.emailAddress = txtEmailAddress->text();
    s.birthingHome = levels[0]->isChecked();
    s.infirmary = levels[1]->isChecked();
    s.acuteChronic = levels[2]->isChecked();
    s.custodialPsychiatric = levels[3]->isChecked();
    s.firstLevel = levels[4]->isChecked();
    s.secondLevel = levels[5]->isChecked();
    s.thirdLevel = levels[6]->isChecked();
    // Reports false when neither option is checked, so an untouched pair reads back as General.
    s.special = optSpecial->isChecked();
    s.specialSpecify = txtSpecialSpecify->text();
    // checkedId is -1 when no ownership option is checked. That value is passed to ownershipOption
    // as it stands.
    s.ownership = profile::ownershipOption(ownership->checkedId());
    s.otherAgencySpecify = txtOtherAgencySpecify->text();
    s.certifiedIso = chkCertifiedISO->isChecked();
    s.certifiedIsoSpecify = txtCertifiedISO->text();
    s.pcaho = chkPCAHO->isChecked();
    s.otherCertifying = chkOtherCertifying->isChecked();
    s.otherCertifyingSpecify = txtOtherCertifyingSpecify->text();
    s.certifiedIsoValidity = txtCertifiedISOValidity->text();
    s.pcahoValidity = txtPCAHOValidity->text();
    s.otherCertifyingValidity = txtOtherCertifyingValidity->text();
    s.authorizedBed = txtAuthorizedBed->text();
    s.actualBed = txtActualBed->text();
    s.additionalBed = txtAdditionalBed->text();
    s.streetAddress = txtStreetAddress->text();
    s.municipality = txtMunicipality->text();
    s.province = txtProvince->text();
    // checkedId gives -1 when no option is checked, and max clamps that to 0. Show then clears the
    // group again, so "none chosen" survives a read and show round trip.
    s.specialty = std::max(specialty->checkedId(), 0);
    s.trauma = std::max(trauma->checkedId(), 0);
    // Empty when nothing is selected, which show then maps back to no selection through findText.
    s.localParticular = cmbLocal->currentText();
    s.govOthers = txtGovOthers->text();
    s.privateOthers = txtPrivateOthers->text();
    s.qmIso = chkISOCertified->isChecked();
    s.qmInternational = chkIntlAccreditation->isChecked();
    s.qmPhilHealth = chkPhicAccreditation->isChecked();
    s.qmPcaho = chkQMPCAHO->isChecked();
    s.isoPeriod = txtISOCertified->text();
    s.internationalPeriod = txtIntlAccreditation->text();
    s.philHealthPeriod = txtPhicAccreditation->text();
    s.pcahoPeriod = txtQMPCAHO->text();
    s.philHealthParticular = cmbPhilAccreditation->currentText();
    return s;
}

} // namespace ui
