#include "Application.h"
#include "TfrmMain.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    TfrmMain window(arguments);
    window.show();
    return QApplication::exec();
}
