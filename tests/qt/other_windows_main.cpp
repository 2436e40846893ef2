// The Open-with, Options and About windows, one test class each, and their build from the
// layout tables, in one program.
#include <QApplication>

int RunOpenWithWindowTest(int argc, char** argv);
int RunOptionsWindowTest(int argc, char** argv);
int RunAboutWindowTest(int argc, char** argv);
int RunLayoutBuildTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    failed += RunOpenWithWindowTest(argc, argv);
    failed += RunOptionsWindowTest(argc, argv);
    failed += RunAboutWindowTest(argc, argv);
    failed += RunLayoutBuildTest(argc, argv);
    return failed;
}
