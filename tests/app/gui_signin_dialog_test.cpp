// The sign-in window: what it proposes, what it returns, the refusal it shows, and the remembered
// choices that never include the password.
#include "app/CurrentUser.h"
#include "ui/SignInDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

app::SignInRequest serverRequest()
{
    app::SignInRequest request;
    request.kind = app::SignInRequest::Kind::SqlServer;
    request.dataFolder = QStringLiteral("/srv/velmar");
    request.odbc.server = QStringLiteral("his-db");
    request.odbc.database = QStringLiteral("Patient_Data");
    request.odbc.user = QStringLiteral("records");
    request.odbc.password = QStringLiteral("Zq7-secret-Pw");
    request.odbc.driver = QStringLiteral("ODBC Driver 18 for SQL Server");
    return request;
}

TEST(GuiSignInDialog, GivesBackWhatItWasProposedWithThePasswordHidden)
{
    ui::SignInDialog dialog;
    dialog.setProposal(serverRequest(), QStringLiteral("Login failed for user 'records'."));
    const app::SignInRequest back = dialog.request();
    EXPECT_EQ(back.kind, app::SignInRequest::Kind::SqlServer);
    EXPECT_EQ(back.odbc.server, QStringLiteral("his-db"));
    EXPECT_EQ(back.odbc.user, QStringLiteral("records"));
    EXPECT_EQ(back.odbc.password, QStringLiteral("Zq7-secret-Pw"));
    EXPECT_EQ(back.odbc.driver, QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->echoMode(), QLineEdit::Password);
    auto* error = dialog.findChild<QLabel*>(QStringLiteral("lblError"));
    EXPECT_EQ(error->text(), QStringLiteral("Login failed for user 'records'."));
    EXPECT_FALSE(error->isHidden());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("txtDataFolder"))->isEnabled());
}

// An error that wraps over several lines makes the dialog taller; the fields keep their height.
TEST(GuiSignInDialog, LongErrorGrowsTheDialogInsteadOfSquashingTheFields)
{
    ui::SignInDialog dialog;
    dialog.setProposal(serverRequest(), {});
    dialog.show();
    auto* server = dialog.findChild<QLineEdit*>(QStringLiteral("txtServer"));
    ASSERT_NE(server, nullptr);
    const int fieldHeight = server->height();
    dialog.setProposal(
        serverRequest(),
        QStringLiteral("[unixODBC][FreeTDS][SQL Server]Unable to connect: Adaptive Server is "
                       "unavailable or does not exist. The server his-db did not answer on port "
                       "1433 within 15 seconds; check the server name, the network and that the "
                       "SQL Server service is running."));
    QApplication::processEvents();
    EXPECT_GE(server->height(), fieldHeight);
    EXPECT_GE(server->height(), server->minimumSizeHint().height());
    auto* error = dialog.findChild<QLabel*>(QStringLiteral("lblError"));
    EXPECT_GE(error->height(), error->heightForWidth(error->width()));
}

TEST(GuiSignInDialog, PromptReturnsTheTypedFolderOnSignInAndNothingOnCancel)
{
    ui::SignInDialogPrompt prompt;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<ui::SignInDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QRadioButton*>(QStringLiteral("optEmbedded"))->setChecked(true);
        auto* folder = dialog->findChild<QLineEdit*>(QStringLiteral("txtDataFolder"));
        folder->clear();
        QTest::keyClicks(folder, QStringLiteral("/data/hospital"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdSignIn")), Qt::LeftButton);
    });
    const std::optional<app::SignInRequest> chosen = prompt.ask(serverRequest(), {});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->kind, app::SignInRequest::Kind::Embedded);
    EXPECT_EQ(chosen->dataFolder, QStringLiteral("/data/hospital"));

    QTimer::singleShot(0, [] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    EXPECT_FALSE(prompt.ask(serverRequest(), {}).has_value());
    EXPECT_FALSE(ui::SignInDialogPrompt(true).ask(serverRequest(), {}).has_value());
}

TEST(GuiSignInDialog, RememberedChoicesNeverHoldThePassword)
{
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    app::rememberSignIn(serverRequest());
    const app::SignInRequest back = app::rememberedSignIn(QStringLiteral("/default"));
    EXPECT_EQ(back.kind, app::SignInRequest::Kind::SqlServer);
    EXPECT_EQ(back.odbc.server, QStringLiteral("his-db"));
    EXPECT_EQ(back.odbc.user, QStringLiteral("records"));
    EXPECT_TRUE(back.odbc.password.isEmpty());
    QSettings settings(QStringLiteral("KORVAL"), QStringLiteral("VELMAR"));
    settings.sync();
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settings.fileName().toStdString();
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("his-db"));
    EXPECT_FALSE(written.contains("Zq7-secret-Pw"));
}

} // namespace
