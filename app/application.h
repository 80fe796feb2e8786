#pragma once

#include <QApplication>
#include <QString>

namespace app {

// The viewer's application object. It makes the error box the program's error
// handler: commands run guarded (RunGuarded) show their exceptions in it, and
// its event dispatch catches, as a last resort, one that escapes any other
// event handler; either way the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    static QString Title();

    // Ends the message loop, including a modal run in progress; the program
    // then stops.
    static void Terminate();

    // The error box: the message (full stop rule applied), the application
    // title as caption, the stop icon and one OK button; modal.
    static void ShowException(const QString& message);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The text of the error box: the message with a full stop added when it is not
// empty and its last character sorts after ".".
QString ErrorBoxText(const QString& message);

} // namespace app
