#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs under a QApplication (offscreen in CI) so that logic, dialogs and
// the Qt SQL drivers behave as in the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
