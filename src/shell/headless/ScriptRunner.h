#pragma once

#include <QPointF>
#include <QString>
#include <istream>

namespace headless {

class HeadlessShell;

// Runs the commands of a headless script, one a line, on a shell:
//   wait MS · press X Y · move X Y · release X Y · tap X Y · drag X1 Y1 X2 Y2 MS
//   tap-name NAME · tap-text TEXT · focus N · type TEXT · blur
//   key back|tab|shift-tab|enter|space|left|right
//   activate · navigate URL · frame · shot FILE.png · tree FILE.json · exit
// A '#' at the start of a line or after a blank starts a comment. Time moves
// only in wait, tap (one frame between press and release), drag (one move
// per frame) and frame (to just after the next frame tick, which it paints as
// the window would, writing nothing). The first failing command stops the script.
class ScriptRunner {
public:
    struct Result {
        int exitCode = 0;
        // The line of the failing command and what went wrong ("line 3: ...").
        int line = 0;
        QString error;
    };

    // The longest wait or drag one command may ask for: an hour of app time.
    static constexpr double MAX_DURATION_MS = 3600000;

    // The shell is borrowed and must outlive the runner.
    explicit ScriptRunner(HeadlessShell& shell);

    // Runs the script until its end, `exit` or the app asking to quit.
    Result run(std::istream& script);

private:
    struct Command {
        QString name;
        QString arguments;
    };
    using Handler = void (ScriptRunner::*)(const Command&);
    static Handler handlerFor(const QString& name);

    void wait(const Command& command);
    void press(const Command& command);
    void move(const Command& command);
    void release(const Command& command);
    void tap(const Command& command);
    void drag(const Command& command);
    void tapName(const Command& command);
    void tapText(const Command& command);
    void focus(const Command& command);
    void type(const Command& command);
    void blur(const Command& command);
    void key(const Command& command);
    void activate(const Command& command);
    void navigate(const Command& command);
    void frame(const Command& command);
    void shot(const Command& command);
    void tree(const Command& command);

    void tapAt(QPointF point);
    // Moves time forward to just after the next frame tick, running what falls due on the way.
    void advanceOneFrame();

    HeadlessShell& m_shell;
};

} // namespace headless
