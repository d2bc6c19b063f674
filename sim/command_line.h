#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace navisaz::sim {

class Drawing;

// An interactive command the host is in the middle of: until the user ends it, every call from
// outside is refused.
enum class HostCommand { None, Polyline, Hatch };

// What the command line needs of the host it runs in.
class CommandLineHost {
  public:
    virtual ~CommandLineHost() = default;
    // A line of the command line's history, shown to the user too.
    virtual void WriteLine(const std::u16string& line) = 0;
    // Finds a file on the support path (or as given, when it is a path that exists).
    virtual std::optional<std::u16string> FindSupportFile(const std::u16string& fileName) const = 0;
    // Hands one of the host's interactive commands over to the user.
    virtual void HandOver(HostCommand command) = 0;
};

// The host's command line: text typed (or sent) is split into answers at every space and
// carriage return, an escape character cancels the command in progress, and an opening
// parenthesis at the command prompt starts a lisp expression. The commands and lisp forms the
// program sends are carried out with their real effect on the drawing:
//   -style NAME FONT and six answers   defines the style and makes it current
//   -lt / -linetype, options s and l   sets the current line type, loads line types
//   a system variable's name, value    sets it (celtscale, hpname, hpang, hpscale, ...)
//   r / redraw, re / regen             nothing to do here
//   pl / pline, h / hatch              hand over to the user (the host is busy until done)
//   u, undo N, redo                    undo one or N steps of the drawing's history, redo one
//   (load "file.lsp")                  reads the file from the support path and defines the
//                                      commands it declares with (defun c:NAME ...)
//   (command "a" "b" ...)              the strings as answers
//   (while ... (command ""))           Enter until no command is active
// A command a loaded lisp file defines runs by its name; any other name is an unknown command.
class CommandLine {
  public:
    explicit CommandLine(CommandLineHost& host);
    ~CommandLine();

    // Interprets text against the drawing. A command still waiting for answers afterwards keeps
    // its state for the next text (or the user).
    void Type(Drawing& drawing, std::u16string_view text);
    // True while a command waits for more answers.
    bool InCommand() const;
    // Cancels the command in progress, as Esc does.
    void Cancel();

    // Commands defined by loaded lisp files, by folded name.
    const std::set<std::u16string>& LispCommands() const { return lispCommands_; }
    // Lisp commands run, by name as typed.
    const std::vector<std::u16string>& LispCommandsRun() const { return lispCommandsRun_; }

    struct Command;

  private:
    void Answer(Drawing& drawing, const std::u16string& token);
    void StartCommand(Drawing& drawing, const std::u16string& name);
    void EvaluateLisp(Drawing& drawing, std::u16string_view expression);

    CommandLineHost& host_;
    std::unique_ptr<Command> command_;
    std::set<std::u16string> lispCommands_;
    std::vector<std::u16string> lispCommandsRun_;
};

}  // namespace navisaz::sim
