#include "ui/frmHospitalInfo.h"

#include "common/UserInterface.h"
#include "config/BrowseHospitalConfig.h"
#include "db/Error.h"
#include "profile/ClassificationLookups.h"
#include "profile/ConfigMaintenance.h"
#include "profile/DependentChoices.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileValidation.h"
#include "profile/SectionI.h"
#include "ui/ProfileWidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {

using namespace profile;

namespace {

// A data tab: a scrolling page whose frames stack from the top.
std::pair<QWidget*, QBoxLayout*> dataTab(QTabWidget* tabs, const QString& caption)
{
    // With setWidgetResizable the page follows the width of the visible area and scrolls only
    // vertically; the caller's stretch is added last, after every frame.
    auto* scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    scroll->setWidget(page);
    tabs->addTab(scroll, caption);
    return {page, layout};
}

} // namespace

frmHospitalInfo::frmHospitalInfo(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(std::move(services))
{
    setObjectName(QStringLiteral("frmHospitalInfo"));
    setWindowTitle(QStringLiteral("Hospital Information"));
    auto* layout = new QVBoxLayout(this);
    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1_, 1);

    std::array<QWidget*, 4> pages{};
    std::array<QBoxLayout*, 4> layouts{};
    const std::array<QString, 4> captions{
        QStringLiteral("Hospital Information"), QStringLiteral("A. Classification"),
        QStringLiteral("B. Quality Management"), QStringLiteral("C. Bed Capacity")};
    // Pages are made in caption order, so index 0 is the summary and index 3 is bed capacity.
    for (std::size_t i = 0; i < pages.size(); ++i)
        std::tie(pages[i], layouts[i]) = dataTab(SSTab1_, captions[i]);
    buildSummary(pages[0], layouts[0]);
    buildClassification(pages[1], layouts[1]);
    buildQualityManagement(pages[2], layouts[2]);
    buildBedCapacity(pages[3], layouts[3]);
    // v1_ fills the same pages after the builders, so its frames come below each tab's own frames.
    v1_.build(pages, layouts);
    // Added after every frame so the frames stack from the top and the free space stays below
    // them.
    for (QBoxLayout* l : layouts)
        l->addStretch(1);
    auto* configuration = new QWidget(SSTab1_);
    buildConfiguration(configuration);
    SSTab1_->addTab(configuration, QStringLiteral("Mapping Configuration"));
    layout->addLayout(buildButtons());

    wireLists();
    for (QCheckBox* box : {chkQMISO_, chkQMInternational_, chkQMgmtPCAHO_})
        connect(box, &QCheckBox::toggled, this, &frmHospitalInfo::syncDateBoxes);
    // Brings the date boxes in line with the check boxes before any of them is toggled.
    syncDateBoxes();
    // The v2 frames stay hidden until receiveDataFromBO finds dohVersion9; v1 stays hidden until
    // loadForm reads chkShowV1_.
    for (QWidget* frame : v2Frames_)
        frame->setVisible(false);
    showV1(false);
    resize(900, 640);
}

void frmHospitalInfo::wireLists()
{
    // activated fires only for a pick made by the person, not for setCurrentIndex, so redraws by
    // showChoices do not trigger it.
    for (int list = 0; list < ProfileListCount; ++list) {
        lists_[list]->installEventFilter(this);
        // Picking an entry takes effect at once; losing the focus repeats it, as it changes nothing.
        connect(lists_[list], &QComboBox::activated, this, [this, list] { listLostFocus(list); });
    }
}

bool frmHospitalInfo::eventFilter(QObject* watched, QEvent* event)
{
    // A list's own drop-down and a switch to another window are not the list losing the focus.
    const auto reason = [event] { return static_cast<QFocusEvent*>(event)->reason(); };
    // The && stops before reason() for any event that is not a focus change, so the cast applies
    // only to focus events. applying_ is checked because showChoices can move the focus itself,
    // and the FocusOut that causes would start another pass halfway through the current one.
    if (event->type() == QEvent::FocusOut && !applying_ && reason() != Qt::PopupFocusReason &&
        reason() != Qt::ActiveWindowFocusReason) {
        for (int list = 0; list < ProfileListCount; ++list)
            if (watched == lists_[list]) listLostFocus(list);
    }
    return QWidget::eventFilter(watched, event);
}

void frmHospitalInfo::initializeForm(db::Connection* connection)
{
    // Only stored; it may be null, and each action that needs it checks for that first.
    connection_ = connection;
}

void frmHospitalInfo::loadForm()
{
    v1_.populateLocalCombo();
    // Without a connection only the local combo and the summary are refreshed.
    if (connection_) receiveDataFromBO();
    showSummary();
    SSTab1_->setCurrentIndex(0);
    showV1(chkShowV1_->isChecked());
    show();
    raise();
    activateWindow();
}

void frmHospitalInfo::showTab(int index)
{
    // Out-of-range indexes go to the nearest tab: with 5 tabs, 9 becomes 4 and -2 becomes 0.
    SSTab1_->setCurrentIndex(std::clamp(index, 0, SSTab1_->count() - 1));
}

void frmHospitalInfo::receiveDataFromBO()
{
    SectionIInfo sectionI;
    loadSectionI(*connection_, services_.ui, sectionI);
    v1_.show(sectionI);
    if (!services_.dohVersion9) return;
    for (QWidget* frame : v2Frames_)
        frame->setVisible(true);
    fillLookups();
    HospitalInfoLoad load;
    loadDohHospitalInfo(*connection_, services_.ui, load);
    // Kept in services_ so saveV2 and the codeChanged callback use the code of the loaded record.
    services_.hospitalCode = load.hospitalCode;
    showEntries(entriesFromLoad(load));
}

void frmHospitalInfo::fillLookups()
{
    for (int list = 0; list < ProfileListCount; ++list) {
        // A lookup that throws leaves that list with the single please-select row after an error
        // message, and the other lists still load.
        QStringList rows{QString::fromLatin1(PleaseSelectItem)};
        try {
            rows = loadLookup(*connection_, list);
        } catch (const db::Error& e) {
            services_.ui.message(e.description() + QLatin1String("\r\n") +
                                     QLatin1String("in Pelmora.frmHospitalInfo.ReceiveDataFromBO ") +
                                     QStringLiteral("at line %1").arg(30 + list),
                                 QStringLiteral("Application Error"), common::Icon::Exclamation);
        }
        // The refill emits no signals, so clearing and adding rows starts no list handling.
        const QSignalBlocker block(lists_[list]);
        lists_[list]->clear();
        lists_[list]->addItems(rows);
    }
}

ProfileEntries frmHospitalInfo::entries() const
{
    ProfileEntries e;
    for (int list = 0; list < ProfileListCount; ++list) {
        e.positions[list] = lists_[list]->currentIndex();
        e.itemIds[list] = itemIds_[list]->text();
    }
    // The list and specify-box states come from the copies stored by showChoices, not from the
    // widgets.
    e.lists = listStates_;
    e.specifyBox = specifyState_;
    e.specialtySpecify = txtDOHSpecialtySpecify_->text();
    e.ownershipOthers = txtDOHOwnershipOthers_->text();
    e.qmDescription = txtQMDescription_->text();
    e.qmCertifyingBody = txtQMCertifyingBody_->text();
    e.isoCertified = chkQMISO_->isChecked();
    e.internationalAccreditation = chkQMInternational_->isChecked();
    e.pcaho = chkQMgmtPCAHO_->isChecked();
    for (int d = 0; d < ProfileDateCount; ++d)
        e.dates[d] = dateBoxText(dates_[d]);
    e.authorizedBeds = txtBCAuthorizedBeds_->text();
    e.implementingBeds = txtBCImplementingBeds_->text();
    e.additionalBeds = txtBCAdditionalBeds_->text();
    e.facilityCode = txtDOHhfhudcode_->text();
    return e;
}

void frmHospitalInfo::showChoices(const ProfileEntries& e)
{
    applying_ = true;
    for (int list = 0; list < ProfileListCount; ++list) {
        const QSignalBlocker block(lists_[list]);
        // A stored position beyond the list's rows selects nothing: position 7 in a list of 5 rows
        // gives -1.
        lists_[list]->setCurrentIndex(e.positions[list] < lists_[list]->count() ? e.positions[list] : -1);
        itemIds_[list]->setText(e.itemIds[list]);
        applyControlState(lists_[list], e.lists[list]);
    }
    listStates_ = e.lists;
    specifyState_ = e.specifyBox;
    txtDOHSpecialtySpecify_->setText(e.specialtySpecify);
    applyControlState(txtDOHSpecialtySpecify_, e.specifyBox);
    // This focus move is the reason applying_ is held for the whole pass.
    if (e.focus >= 0) lists_[e.focus]->setFocus();
    applying_ = false;
}

void frmHospitalInfo::showEntries(const ProfileEntries& e)
{
    showChoices(e);
    txtDOHOwnershipOthers_->setText(e.ownershipOthers);
    txtQMDescription_->setText(e.qmDescription);
    txtQMCertifyingBody_->setText(e.qmCertifyingBody);
    chkQMISO_->setChecked(e.isoCertified);
    chkQMInternational_->setChecked(e.internationalAccreditation);
    chkQMgmtPCAHO_->setChecked(e.pcaho);
    // setChecked emits toggled only when the value changes, so this call covers boxes that already
    // had the loaded value; the dates are set after it.
    syncDateBoxes();
    for (int d = 0; d < ProfileDateCount; ++d)
        setDateBoxText(dates_[d], e.dates[d]);
    txtBCAuthorizedBeds_->setText(e.authorizedBeds);
    txtBCImplementingBeds_->setText(e.implementingBeds);
    txtBCAdditionalBeds_->setText(e.additionalBeds);
    txtDOHhfhudcode_->setText(e.facilityCode);
}

void frmHospitalInfo::listLostFocus(int list)
{
    // Works on a fresh copy of the screen's entries, so the profile rule sees what is shown now,
    // including positions picked a moment ago.
    ProfileEntries e = entries();
    profile::listLostFocus(e, list);
    showChoices(e);
}

void frmHospitalInfo::syncDateBoxes()
{
    // Each check box enables the validity dates of its accreditation.
    const std::array<std::pair<QCheckBox*, int>, 3> boxes{{{chkQMISO_, ValidityFromDate},
                                                           {chkQMInternational_, InternationalFromDate},
                                                           {chkQMgmtPCAHO_, PcahoFromDate}}};
    for (const auto& [check, from] : boxes) {
        dates_[from]->setEnabled(check->isChecked());
        // The to-date of each accreditation sits at the index right after its from-date in dates_.
        dates_[from + 1]->setEnabled(check->isChecked());
    }
}

void frmHospitalInfo::showV1(bool visible)
{
    v1_.setVisible(visible);
    for (QWidget* button : v1Buttons_)
        button->setVisible(visible);
}

bool frmHospitalInfo::verifyV2(bool tellSuccess)
{
    const QStringList problems = v2Problems(entries());
    // Problems are always listed in the box, with CRLF changed to LF for the text widget; a
    // message is added only for a clean check when tellSuccess is set.
    txtVerify_->setPlainText(verifyText(problems).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (problems.isEmpty() && tellSuccess) services_.ui.message(V2ValidatedMessage);
    return problems.isEmpty();
}

bool frmHospitalInfo::saveV2()
{
    verifyV2(false); // the list is shown; the save goes on whatever it found
    if (!connection_) return false;
    ProfileEntries e = entries();
    // e is passed as a non-const ProfileEntries, and its item ids are copied back into the boxes
    // afterwards, whether or not the save succeeded.
    const bool saved = saveHospitalInfo(*connection_, services_.ui, e, services_.hospitalCode);
    for (int list = 0; list < ProfileListCount; ++list)
        itemIds_[list]->setText(e.itemIds[list]);
    // Called after every save attempt that reaches this point, successful or not, whenever a
    // callback is set.
    if (services_.codeChanged) services_.codeChanged(services_.hospitalCode);
    showSummary();
    // Only a successful save goes back to the first tab.
    if (saved) SSTab1_->setCurrentIndex(0);
    return saved;
}

bool frmHospitalInfo::verifyV1(bool tellSuccess)
{
    // An empty result means all three bed counts pass; otherwise it names one box and the message
    // to show.
    const std::optional<V1Problem> problem =
        v1Check(v1_.txtAuthorizedBed->text(), v1_.txtActualBed->text(), v1_.txtAdditionalBed->text());
    if (!problem) {
        if (tellSuccess) services_.ui.message(V1ValidatedMessage);
        return true;
    }
    services_.ui.message(problem->message, {}, common::Icon::Exclamation);
    QLineEdit* box = problem->box == V1Bed::Authorized ? v1_.txtAuthorizedBed
                     : problem->box == V1Bed::Actual   ? v1_.txtActualBed
                                                       : v1_.txtAdditionalBed;
    // The bed boxes sit on the bed capacity tab, which is switched to first so the box is on
    // screen when it takes the focus.
    SSTab1_->setCurrentIndex(BedCapacityTab);
    box->setFocus();
    return false;
}

bool frmHospitalInfo::saveV1()
{
    // Passing false shows no message on success; a failed check has already shown its message and
    // moved the focus.
    if (!verifyV1(false) || !connection_) return false;
    // A failed save keeps the screen open with what was typed.
    if (!saveSectionI(*connection_, services_.ui, v1_.read())) return false;
    // Goes through closeEvent, which drops the connection.
    close();
    return true;
}

void frmHospitalInfo::reloadConfig()
{
    // Each action builds its own ConfigMaintenance for the call and does nothing without a
    // connection.
    if (connection_)
        ConfigMaintenance(*connection_, services_.ui, services_.log, services_.hospitalConfig).reload();
}

void frmHospitalInfo::browseConfig()
{
    // Needs both the class list and a connection; otherwise nothing opens.
    if (!services_.korvalClasses || !connection_) return;
    // The browse window may close after this screen: the reload holds only process-wide objects.
    config::browseHospitalConfig(
        *services_.korvalClasses, this,
        [connection = connection_, &ui = services_.ui, &log = services_.log,
         &store = services_.hospitalConfig] { ConfigMaintenance(*connection, ui, log, store).reload(); });
}

void frmHospitalInfo::setDefaultConfig()
{
    if (connection_)
        ConfigMaintenance(*connection_, services_.ui, services_.log, services_.hospitalConfig).setDefault();
}

void frmHospitalInfo::resetDb()
{
    if (connection_)
        ConfigMaintenance(*connection_, services_.ui, services_.log, services_.hospitalConfig).resetDb();
}

void frmHospitalInfo::closeEvent(QCloseEvent* event)
{
    // Unloading releases the connection the screen was given.
    connection_ = nullptr;
    // The base handler accepts the close, so the window always closes once the connection is
    // dropped.
    QWidget::closeEvent(event);
}

} // namespace ui
