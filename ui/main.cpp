// The program's entry point: a Qt application running the start-up sequence.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel placeholder("Jinglor 98: the main window is not built yet.");
    placeholder.setWindowTitle("Jinglor");
    placeholder.show();
    return app.exec();
}
