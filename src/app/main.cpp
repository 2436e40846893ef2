#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setApplicationVersion(VANTREL_VERSION);
    QApplication::setOrganizationName("Korvath");

    QMainWindow window;
    window.setWindowTitle("Vantrel");
    window.setCentralWidget(new QLabel("Vantrel", &window));
    window.resize(433, 395);
    window.show();
    return app.exec();
}
