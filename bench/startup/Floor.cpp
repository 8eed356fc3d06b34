// The floor of the start-up benchmark: the least a Qt 6 editor can do, a main
// window holding a plain text edit that shows one file.
//   startup_floor FILE [WIDTHxHEIGHT]
// The title names the file, as the editors' titles do, so the benchmark finds
// its window the same way.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QMainWindow window;
    auto* text = new QPlainTextEdit(&window);
    text->setPlainText(QString::fromUtf8(file.readAll()));
    window.setCentralWidget(text);
    window.setWindowTitle(QFileInfo(file.fileName()).fileName() + QStringLiteral(" - floor"));
    if (arguments.size() > 2) {
        const QStringList size = arguments.at(2).split(QLatin1Char('x'));
        if (size.size() == 2)
            window.resize(size.at(0).toInt(), size.at(1).toInt());
    }
    window.show();
    return QApplication::exec();
}
