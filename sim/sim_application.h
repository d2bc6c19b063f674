#pragma once

// The substitute host: an in-process drawing program with open drawings, a command line and a
// user (the Operator), reached through the same automation interfaces as the real host.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contract/automation.h"
#include "sim/command_line.h"
#include "sim/drawing.h"
#include "sim/operator.h"

namespace navisaz::sim {

// Reads a drawing file for insertion as a block (the DXF layer provides it). Raises HostError
// when the file cannot be read.
using DrawingFileReader = std::function<std::shared_ptr<Drawing>(const std::u16string& path)>;
// Saves a drawing to a file (the DXF layer provides it). Raises HostError when it cannot.
// Saves a drawing to a file; the drawing learns what the file now holds (its code page).
using DrawingFileWriter = std::function<void(Drawing& drawing, const std::u16string& path)>;

class SimApplication : public AcadApplication, public CommandLineHost {
  public:
    explicit SimApplication(std::shared_ptr<Operator> user = std::make_shared<ScriptedOperator>());
    ~SimApplication() override;

    // Starts a host with one empty drawing and registers it under progId.
    static std::shared_ptr<SimApplication> Start(const std::u16string& progId,
                                                 std::shared_ptr<Operator> user = nullptr);

    // --- the host's own state, for the program's embedding, the window and tests ---
    std::vector<std::shared_ptr<Drawing>> drawings;
    std::size_t activeIndex = 0;
    std::shared_ptr<Drawing> ActiveDrawing() const;
    std::shared_ptr<Drawing> NewDrawing();
    void OpenDrawing(std::shared_ptr<Drawing> drawing);  // becomes the active one
    void Activate(std::size_t index);
    // Opens a drawing file as a new document, the active one (Documents.Open).
    std::shared_ptr<Drawing> OpenDrawingFile(const std::u16string& path);
    // Closes a drawing without saving it (Document.Close); the last one opened before it becomes
    // the active one.
    void CloseDrawing(const std::shared_ptr<Drawing>& drawing);

    Operator& User() const { return *user_; }
    // The user's answer to a question; the question's prompt goes into the history first, as the
    // host's command line shows it.
    PointAnswer AskPoint(const std::u16string& prompt, const std::optional<Point3>& base);
    SelectionAnswer AskSelection(const std::u16string& prompt, const Drawing& drawing,
                                 const EntityFilter& accepts);
    TypedAnswer AskInput(const std::u16string& prompt);
    void SetUser(std::shared_ptr<Operator> user) { user_ = std::move(user); }

    // The last point the user gave, where typed relative points ("@1,2") count from.
    std::optional<Point3> lastPoint;

    std::vector<std::u16string> supportFolders;  // the support file search path
    DrawingFileReader drawingFileReader;
    // Documents.Open, by name: reads a drawing file to open as a document of its own; without a
    // reader the host cannot open drawings.
    DrawingFileReader documentReader;
    // Document.SaveAs, by name; without a writer the host cannot save.
    DrawingFileWriter drawingFileWriter;
    // Application.Quit, by name: what ends the host's process, where it has one of its own.
    std::function<void()> quit;
    std::int64_t windowHandle = 0;

    // Every text sent with SendCommand, verbatim, and every line the command line showed.
    std::vector<std::u16string> commandLog;
    std::vector<std::u16string> history;
    void WriteLine(const std::u16string& line) override;

    // The host's own interactive command, if it is in one; RunPendingCommand lets the user finish
    // it. CheckFree raises the busy refusal while one is pending.
    HostCommand pendingCommand = HostCommand::None;
    bool Busy() const;
    void CheckFree() const;
    void RunPendingCommand();

    // Types text at the host's command line against a drawing (SendCommand does this).
    void TypeCommand(Drawing& drawing, std::u16string_view text);
    // The command line itself, with what its lisp has defined and run.
    const CommandLine& Commands() const { return *commandLine_; }

    std::optional<std::u16string> FindSupportFile(const std::u16string& fileName) const override;
    void HandOver(HostCommand command) override { pendingCommand = command; }

    // --- AcadApplication ---
    std::shared_ptr<AcadDocument> ActiveDocument() override;
    std::shared_ptr<AcadDocuments> Documents() override;
    std::shared_ptr<AcadPreferences> Preferences() override;
    bool Visible() override;
    void put_Visible(bool visible) override;
    std::int64_t HWND() override;
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override;

    // The automation object of a drawing of this host.
    std::shared_ptr<AcadDocument> DocumentObject(const std::shared_ptr<Drawing>& drawing);

  private:
    std::shared_ptr<SimApplication> Self();
    // The user draws a polyline (pl).
    void DrawPolyline(Drawing& drawing);
    std::shared_ptr<Operator> user_;
    std::unique_ptr<CommandLine> commandLine_;
    bool visible_ = false;
};

}  // namespace navisaz::sim
