#pragma once

#include "profile/SectionI.h"

#include <QList>
#include <array>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ui {

// The older Section I part of the profile screen ("v1  Manual"): its frames on the four data tabs
// and their controls, shown or hidden together by "Show V1".
struct HospitalInfoV1
{
    QList<QWidget*> frames; // the fraV1 group and the lblV1 labels

    QLineEdit* txtFacilityName = nullptr;
    QLineEdit* txtCompleteAddress = nullptr;
    QLineEdit* txtStreetAddress = nullptr;
    QLineEdit* txtMunicipality = nullptr;
    QLineEdit* txtProvince = nullptr;
    QLineEdit* txtRegion = nullptr;
    QLineEdit* txtContactNo = nullptr;
    QLineEdit* txtFaxNo = nullptr;
    QLineEdit* txtEmailAddress = nullptr;

    std::array<QCheckBox*, 7> levels{}; // birthing home .. third level
    QRadioButton* optGeneral = nullptr;
    QRadioButton* optSpecial = nullptr;
    QLineEdit* txtSpecialSpecify = nullptr;
    QButtonGroup* specialty = nullptr; // ids 1..4
    QButtonGroup* trauma = nullptr;    // ids 1..2
    QButtonGroup* ownership = nullptr; // ids 1..11
    QLineEdit* txtOtherAgencySpecify = nullptr;
    QComboBox* cmbLocal = nullptr;
    QLineEdit* txtGovOthers = nullptr;
    QLineEdit* txtPrivateOthers = nullptr;

    QCheckBox* chkCertifiedISO = nullptr;
    QLineEdit* txtCertifiedISO = nullptr;
    QLineEdit* txtCertifiedISOValidity = nullptr;
    QCheckBox* chkPCAHO = nullptr;
    QLineEdit* txtPCAHOValidity = nullptr;
    QCheckBox* chkOtherCertifying = nullptr;
    QLineEdit* txtOtherCertifyingSpecify = nullptr;
    QLineEdit* txtOtherCertifyingValidity = nullptr;
    QCheckBox* chkISOCertified = nullptr;
    QLineEdit* txtISOCertified = nullptr;
    QCheckBox* chkIntlAccreditation = nullptr;
    QLineEdit* txtIntlAccreditation = nullptr;
    QCheckBox* chkPhicAccreditation = nullptr;
    QLineEdit* txtPhicAccreditation = nullptr;
    QComboBox* cmbPhilAccreditation = nullptr;
    QCheckBox* chkQMPCAHO = nullptr;
    QLineEdit* txtQMPCAHO = nullptr;

    QLineEdit* txtAuthorizedBed = nullptr;
    QLineEdit* txtActualBed = nullptr;
    QLineEdit* txtAdditionalBed = nullptr;

    // Builds the frames into the pages of the four data tabs.
    void build(std::array<QWidget*, 4> pages, std::array<QBoxLayout*, 4> layouts);
    void setVisible(bool visible);
    // PopulateLocalCombo: the two fixed lists.
    void populateLocalCombo();
    void show(const profile::SectionIInfo& info);
    profile::SectionIInfo read() const;
};

} // namespace ui
