#include "ui/frmReportViewerShared.h"

#include "common/UserInterface.h"
#include "printing/Exporter.h"
#include "printing/ReportEngine.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace ui {

// The filters offer the spreadsheet and rich-text files, and besides them .xlsx and .pdf.
const QString frmReportViewerShared::ExcelFilter =
    QStringLiteral("Microsof Excel (*.xls);;Microsoft Excel Workbook (*.xlsx);;PDF Document (*.pdf)");
const QString frmReportViewerShared::RtfFilter =
    QStringLiteral("Rich Text Format (*.rtf);;PDF Document (*.pdf)");

namespace {

QToolButton* tool(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const char* label,
                  const char* labelName, QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    auto* text = new QLabel(QString::fromLatin1(label), parent);
    text->setObjectName(QString::fromLatin1(labelName));
    text->setBuddy(button);
    row->addWidget(button);
    row->addWidget(text, 1);
    column->addLayout(row);
    return button;
}

} // namespace

frmReportViewerShared::frmReportViewerShared(std::function<printing::ReportDocument()> document,
                                             common::UserInterface& ui, QWidget* parent)
    : QDialog(parent), document_(std::move(document)), ui_(ui)
{
    setObjectName(QStringLiteral("frmReportViewerShared"));
    setModal(true);
    resize(900, 700);
    printerSetup_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    askFileName_ = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, {}, filter);
    };

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* main = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    cmdPrint_ = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdMore_ = new QPushButton(QStringLiteral("&More"), this);
    cmdMore_->setObjectName(QStringLiteral("cmdMore"));
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint_);
    buttons->addWidget(cmdMore_);
    buttons->setContentsMargins(6, 6, 6, 0);
    main->addLayout(buttons);
    viewer_ = new QPrintPreviewWidget(this);
    viewer_->setObjectName(QStringLiteral("CRViewer1"));
    main->addWidget(viewer_, 1);
    outer->addLayout(main, 1);

    pctMore_ = new QFrame(this);
    pctMore_->setObjectName(QStringLiteral("pctMore"));
    pctMore_->setFrameShape(QFrame::StyledPanel);
    pctMore_->setFixedWidth(260);
    auto* tools = new QVBoxLayout(pctMore_);
    QToolButton* imgPrint = tool(pctMore_, "imgPrint", QStyle::SP_DialogApplyButton,
                                 "Print report without closing the report window", "Label1", tools);
    QToolButton* imgExcel = tool(pctMore_, "imgExcel", QStyle::SP_FileDialogDetailedView,
                                 "Export Report to Microsoft Excel Document", "Label2", tools);
    QToolButton* imgRtf =
        tool(pctMore_, "imgRTF", QStyle::SP_FileIcon, "Export Report to Rich Text Format", "Label3", tools);
    for (QLabel* label : pctMore_->findChildren<QLabel*>())
        label->setWordWrap(true);
    tools->addStretch(1);
    pctMore_->hide();
    outer->addWidget(pctMore_);

    connect(cmdPrint_, &QPushButton::clicked, this, &frmReportViewerShared::printAndClose);
    connect(cmdMore_, &QPushButton::clicked, this, &frmReportViewerShared::toggleMore);
    connect(imgPrint, &QToolButton::clicked, this, &frmReportViewerShared::print);
    connect(imgExcel, &QToolButton::clicked, this, &frmReportViewerShared::exportExcel);
    connect(imgRtf, &QToolButton::clicked, this, &frmReportViewerShared::exportRtf);
    connect(viewer_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { printing::printReport(*printer, paged_); });
}

frmReportViewerShared::~frmReportViewerShared() = default;

void frmReportViewerShared::load()
{
    cmdPrint_->setVisible(true);
    cmdMore_->setVisible(true);
    filled_ = document_();
    paged_ = printing::paginate(filled_);
    // The first page at a fitting zoom; the group tree has no counterpart in this viewer.
    viewer_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    if (DirectPrint)
        print();
    else
        viewer_->updatePreview();
}

void frmReportViewerShared::print()
{
    // A new printer for every print: nothing of an earlier print carries over.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(FileCaption.isEmpty() ? filled_.title : FileCaption);
    if (!printerSetup_ || !printerSetup_(printer)) return;
    if (!printing::printReport(printer, paged_))
        ui_.message(QStringLiteral("The report could not be printed."), {}, common::Icon::None);
}

void frmReportViewerShared::printAndClose()
{
    print();
    close();
}

void frmReportViewerShared::toggleMore()
{
    pctMore_->setVisible(!pctMore_->isVisible());
}

void frmReportViewerShared::exportExcel()
{
    exportTo(ExcelFilter, QStringLiteral("xlsx"));
}

void frmReportViewerShared::exportRtf()
{
    exportTo(RtfFilter, QStringLiteral("rtf"));
}

void frmReportViewerShared::exportTo(const QString& filter, const QString& defaultSuffix)
{
    QString path = askFileName_ ? askFileName_(FileCaption, filter) : QString();
    if (path.isEmpty()) return; // cancelled
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + defaultSuffix;
    try {
        printing::exportReport(filled_, path);
    } catch (const printing::ExportError& e) {
        ui_.message(e.description(), {}, common::Icon::None);
        return;
    }
    ui_.message(QStringLiteral("Export Successful"), {}, common::Icon::Information);
}

void frmReportViewerShared::done(int result)
{
    if (onClose_) {
        const auto onClose = std::move(onClose_);
        onClose_ = nullptr;
        onClose();
    }
    QDialog::done(result);
}

void showReport(printing::ReportEngine& engine, common::UserInterface& ui, bool showGroupTree,
                const QString& caption, bool directPrint, bool modal, QWidget* parent)
{
    auto owned = std::make_unique<frmReportViewerShared>(
        [&engine] {
            if (!engine.currentReport()) throw printing::LayoutError(QStringLiteral("No report is open."));
            return engine.currentReport()->fill();
        },
        ui, parent);
    owned->ShowGroupTree = showGroupTree;
    owned->setWindowTitle(caption);
    owned->DirectPrint = directPrint;
    owned->FileCaption = caption;
    owned->setOnClose([&engine] { engine.releaseCurrentReport(); });
    owned->setModal(modal);
    owned->load(); // a failed fill passes to the caller; the window is not shown
    frmReportViewerShared* viewer = owned.release();
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    if (modal)
        viewer->exec();
    else
        viewer->show();
}

} // namespace ui
