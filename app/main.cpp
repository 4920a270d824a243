#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("NorixXXX Design Software");
    QMainWindow window;
    window.setObjectName("FrmInpu");
    window.setWindowTitle("NorixXXX Design Software");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
