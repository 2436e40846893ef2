// An empty Qt 6 window: the yardstick for the program's resident memory.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Empty");
    window.resize(433, 395);
    window.show();
    return app.exec();
}
