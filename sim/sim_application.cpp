/*
 * SimApplication implements the automation application over in-memory drawings: a list of open
 * drawings with an active index, a command line, and an Operator that every question goes to after
 * its prompt is logged in history. Once HandOver sets pendingCommand, RunPendingCommand lets the
 * user finish a polyline, a hatch, or a command-line command left waiting. While anything is
 * pending, CheckFree throws HostCallRefused. The collection and preference objects call it before
 * answering, each holding the host through a shared_ptr. Members outside the contract, here only
 * Quit, are looked up by name in Invoke before the contract's own dispatch.
 */
#include "sim/sim_application.h"
#include "support/shown_texts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "contract/host_error.h"
#include "contract/names.h"
#include "contract/running_hosts.h"
#include "engine/file_path.h"
#include "sim/own_members.h"
#include "sim/sim_object_base.h"
#include "sim/sim_objects.h"

namespace navisaz::sim {

namespace {

// A closed outline an interactive hatch can fill: a closed polyline or a circle.
std::optional<std::vector<Point3>> Boundary(const EntityData& entity) {
    // Three points at least, since fewer enclose no area; an open polyline is never a boundary.
    if (entity.kind == EntityKind::LwPolyline && entity.closed && entity.points.size() >= 3) {
        return entity.points;
    }
    // points[0] is taken as the centre, so a circle without points has no outline.
    if (entity.kind == EntityKind::Circle && !entity.points.empty()) {
        std::vector<Point3> outline;
        // 72 segments put one point every 5 degrees at the centre's z. For centre (0,0) and radius
        // 2, i = 0 gives (2,0) and i = 18 (a = π/2) gives (0,2).
        constexpr int Segments = 72;
        for (int i = 0; i < Segments; ++i) {
            const double a = 2 * 3.14159265358979323846 * i / Segments;
            outline.push_back({entity.points[0].x + entity.radius * std::cos(a),
                               entity.points[0].y + entity.radius * std::sin(a),
                               entity.points[0].z});
        }
        return outline;
    }
    return std::nullopt;
}

class SimDocuments : public AcadDocuments {
  public:
    explicit SimDocuments(std::shared_ptr<SimApplication> host) : host_(std::move(host)) {}
    std::int32_t Count() override {
        host_->CheckFree();
        return static_cast<std::int32_t>(host_->drawings.size());
    }
    std::shared_ptr<AcadDocument> Item(const Variant& index) override {
        host_->CheckFree();
        // A string index is matched against drawing names with SameName; any other index goes to
        // IndexOf with the current count.
        if (index.IsString()) {
            for (const auto& drawing : host_->drawings) {
                if (SameName(drawing->name, index.ToString())) {
                    return host_->DocumentObject(drawing);
                }
            }
            throw HostError("Key not found: " + Narrow(index.ToString()));
        }
        return host_->DocumentObject(host_->drawings[IndexOf(index, host_->drawings.size())]);
    }
    // Read-only opening and passwords are left to the file.
    std::shared_ptr<AcadDocument> Open(const std::u16string& path) override {
        // OpenDrawingFile makes the busy check, and the drawing it opens becomes the active one.
        return host_->DocumentObject(host_->OpenDrawingFile(path));
    }

  private:
    std::shared_ptr<SimApplication> host_;
};

class SimPreferencesOutput : public AcadPreferencesOutput {};

class SimPreferencesFiles : public AcadPreferencesFiles {
  public:
    explicit SimPreferencesFiles(std::shared_ptr<SimApplication> host) : host_(std::move(host)) {}
    std::u16string SupportPath() override {
        host_->CheckFree();
        std::u16string path;
        // Folders are joined with ';' and nothing follows the last one: {"a","b"} gives "a;b", and
        // no folders give an empty path.
        for (const std::u16string& folder : host_->supportFolders) {
            if (!path.empty())
                path += u';';
            path += folder;
        }
        return path;
    }

  private:
    std::shared_ptr<SimApplication> host_;
};

class SimPreferences : public AcadPreferences {
  public:
    explicit SimPreferences(std::shared_ptr<SimApplication> host) : host_(std::move(host)) {}
    std::shared_ptr<AcadPreferencesOutput> Output() override {
        host_->CheckFree();  // the busy test reads this
        return std::make_shared<SimPreferencesOutput>();
    }
    std::shared_ptr<AcadPreferencesFiles> Files() override {
        host_->CheckFree();
        return std::make_shared<SimPreferencesFiles>(host_);
    }

  private:
    std::shared_ptr<SimApplication> host_;
};

}  // namespace

SimApplication::SimApplication(std::shared_ptr<Operator> user)
    : user_(user ? std::move(user) : std::make_shared<ScriptedOperator>()),
      commandLine_(std::make_unique<CommandLine>(*this)) {
    // The host starts with one drawing at index 0, so ActiveDrawing works before any NewDrawing.
    drawings.push_back(std::make_shared<Drawing>());
}

SimApplication::~SimApplication() = default;

std::shared_ptr<SimApplication> SimApplication::Start(const std::u16string& progId,
                                                      std::shared_ptr<Operator> user) {
    auto host = std::make_shared<SimApplication>(std::move(user));
    RunningHosts::Instance().Register(progId, host);
    return host;
}

std::shared_ptr<SimApplication> SimApplication::Self() {
    // shared_from_this needs the host to be owned by a shared_ptr, as Start makes it; Documents,
    // Preferences and DocumentObject all rely on this.
    return std::static_pointer_cast<SimApplication>(shared_from_this());
}

std::shared_ptr<Drawing> SimApplication::ActiveDrawing() const {
    if (drawings.empty()) {
        throw HostError("No drawing is open");
    }
    return drawings[activeIndex];
}

std::shared_ptr<Drawing> SimApplication::NewDrawing() {
    auto drawing = std::make_shared<Drawing>();
    // The number is one past the current count: with one drawing open, the new one is named
    // Drawing2.dwg.
    drawing->name = u"Drawing" + Widen(std::to_string(drawings.size() + 1)) + u".dwg";
    OpenDrawing(drawing);
    return drawing;
}

void SimApplication::OpenDrawing(std::shared_ptr<Drawing> drawing) {
    // Resetting before the drawing joins the list makes it start with no undo history.
    drawing->undo.Reset(*drawing);  // as read: unchanged, nothing to undo
    drawings.push_back(std::move(drawing));
    activeIndex = drawings.size() - 1;
}

std::shared_ptr<Drawing> SimApplication::OpenDrawingFile(const std::u16string& path) {
    CheckFree();
    if (!documentReader)
        throw HostError("This host cannot open drawing files: " + Narrow(path));
    // If the reader throws, the exception leaves before OpenDrawing, so the list and the active
    // index are unchanged.
    std::shared_ptr<Drawing> drawing = documentReader(path);
    OpenDrawing(drawing);
    return drawing;
}

void SimApplication::CloseDrawing(const std::shared_ptr<Drawing>& drawing) {
    CheckFree();
    const auto found = std::find(drawings.begin(), drawings.end(), drawing);
    if (found == drawings.end())
        throw HostError("The drawing is not open");
    drawings.erase(found);
    // The last drawing in the list becomes active, not the one that was active before. Closing
    // every drawing leaves index 0 on an empty list, which ActiveDrawing then reports as an error.
    activeIndex = drawings.empty() ? 0 : drawings.size() - 1;
}

void SimApplication::Activate(std::size_t index) {
    if (index >= drawings.size()) {
        throw HostError("No drawing number " + std::to_string(index));
    }
    activeIndex = index;
}

void SimApplication::WriteLine(const std::u16string& line) {
    history.push_back(line);
    user_->ShowText(line);
}

PointAnswer SimApplication::AskPoint(const std::u16string& prompt,
                                     const std::optional<Point3>& base) {
    if (!prompt.empty())
        history.push_back(prompt);  // the user shows it with the question
    PointAnswer answer = user_->GetPoint(prompt, base);
    // Only a picked point moves lastPoint; Enter, keywords and Esc leave it where it was.
    if (answer.kind == PointAnswer::Kind::Point)
        lastPoint = answer.point;
    return answer;
}

SelectionAnswer SimApplication::AskSelection(const std::u16string& prompt, const Drawing& drawing,
                                             const EntityFilter& accepts) {
    if (!prompt.empty())
        history.push_back(prompt);  // the user shows it with the question
    return user_->SelectOnScreen(prompt, drawing, accepts);
}

TypedAnswer SimApplication::AskInput(const std::u16string& prompt) {
    if (!prompt.empty())
        history.push_back(prompt);  // the user shows it with the question
    return user_->GetInput(prompt);
}

bool SimApplication::Busy() const {
    // The host counts as busy both while a handed-over command waits and while the command line is
    // inside a command.
    return pendingCommand != HostCommand::None || commandLine_->InCommand();
}

void SimApplication::CheckFree() const {
    if (Busy()) {
        throw HostCallRefused();
    }
}

void SimApplication::TypeCommand(Drawing& drawing, std::u16string_view text) {
    commandLine_->Type(drawing, text);
}

void SimApplication::RunPendingCommand() {
    // ActiveDrawing is read before pendingCommand is cleared, so with no drawing open the throw
    // leaves the command still pending.
    Drawing& drawing = *ActiveDrawing();
    const HostCommand command = pendingCommand;
    pendingCommand = HostCommand::None;
    if (command == HostCommand::Polyline) {
        DrawPolyline(drawing);
        return;
    }
    if (command == HostCommand::Hatch) {
        // The filter only tells the operator what to highlight. Each handle returned is checked
        // again with Boundary below, so anything that is not a closed outline, or any unknown
        // handle, is skipped.
        const EntityFilter closedOutline = [](const EntityData& e) {
            return Boundary(e).has_value();
        };
        const SelectionAnswer answer =
            AskSelection(shown::Fill(shown::SelectObjects), drawing, closedOutline);
        std::vector<std::vector<Point3>> loops;
        // A cancelled selection gives no loops and ends in the no-boundary message.
        for (const std::u16string& handle :
             answer.cancelled ? std::vector<std::u16string>{} : answer.handles) {
            if (const EntityRef entity = drawing.FindEntity(handle)) {
                if (auto outline = Boundary(*entity))
                    loops.push_back(std::move(*outline));
            }
        }
        if (loops.empty()) {
            WriteLine(shown::Fill(shown::NoHatchBoundary));
            return;
        }
        // One hatch holds every outline as a separate loop. Its pattern comes from the current
        // HPNAME, HPANG and HPSCALE values.
        EntityRef hatch = drawing.AddEntity(drawing.ActiveSpace(), EntityKind::Hatch);
        hatch->hatch->patternName = drawing.Variable(u"HPNAME").ToString();
        hatch->hatch->patternAngle = drawing.Variable(u"HPANG").ToDouble();
        hatch->hatch->patternScale = drawing.Variable(u"HPSCALE").ToDouble();
        hatch->hatch->loops = std::move(loops);
        return;
    }
    // A command left waiting for answers: the user types them until it ends or is cancelled.
    while (commandLine_->InCommand()) {
        // The loop ends only when InCommand turns false, so each answer has to move the command
        // along. The empty prompt adds nothing to history. Each answer is typed with a closing
        // "\r": Integer 3 becomes "3\r", and Enter becomes a bare "\r".
        const TypedAnswer answer = AskInput(u"");
        switch (answer.kind) {
            case TypedAnswer::Kind::Cancel:
                commandLine_->Cancel();
                break;
            case TypedAnswer::Kind::Enter:
                commandLine_->Type(drawing, u"\r");
                break;
            case TypedAnswer::Kind::Integer:
                commandLine_->Type(drawing, Widen(std::to_string(answer.integer)) + u"\r");
                break;
            case TypedAnswer::Kind::Text:
                commandLine_->Type(drawing, answer.text + u"\r");
                break;
        }
    }
}

void SimApplication::DrawPolyline(Drawing& drawing) {
    // Points until Enter or Esc; Close ends the polyline closed, Undo takes the last point back.
    std::vector<Point3> vertices;
    bool closed = false;
    for (;;) {
        // The prompt follows the vertex count: none asks for a start point, one offers Undo, and
        // two or more offer Close.
        const std::u16string prompt = shown::Fill(vertices.empty()       ? shown::StartPoint
                                                  : vertices.size() == 1 ? shown::NextPointOrUndo
                                                                         : shown::NextPointOrClose);
        const std::optional<Point3> base =
            vertices.empty() ? std::nullopt : std::optional<Point3>(vertices.back());
        const PointAnswer answer = AskPoint(prompt, base);
        if (answer.kind == PointAnswer::Kind::Point) {
            vertices.push_back(answer.point);
        } else if (answer.kind != PointAnswer::Kind::Keyword) {
            break;
        } else if (answer.keyword == u"Undo" && !vertices.empty()) {
            vertices.pop_back();
            // lastPoint goes back to the new last vertex. Undoing the only vertex leaves lastPoint
            // at the point just taken back.
            if (!vertices.empty())
                lastPoint = vertices.back();
        } else if (answer.keyword == u"Close" && vertices.size() >= 2) {
            closed = true;
            break;
        } else {
            WriteLine(shown::Fill(shown::InvalidKeyword));
        }
    }
    // Fewer than two vertices draw nothing. Two or more are added however the loop ended, Esc
    // included.
    if (vertices.size() >= 2) {
        EntityRef polyline = drawing.AddEntity(drawing.ActiveSpace(), EntityKind::LwPolyline);
        polyline->points = std::move(vertices);
        polyline->closed = closed;
    }
}

std::optional<std::u16string> SimApplication::FindSupportFile(
    const std::u16string& fileName) const {
    namespace fs = std::filesystem;
    // A name the system cannot look up (too long, say) is a name no file has.
    std::error_code error;
    const fs::path given = PathFromUtf8(Narrow(fileName));
    // A name with a folder part is tried as a path and returned as given. Otherwise only its file
    // name is searched for, in each support folder in order.
    if (given.has_parent_path() && fs::is_regular_file(given, error)) {
        return fileName;
    }
    for (const std::u16string& folder : supportFolders) {
        const fs::path candidate = PathFromUtf8(Narrow(folder)) / given.filename();
        // Within each folder, the exact name is tried first, then a case-insensitive scan. For
        // example, "acad.lsp" finds "ACAD.LSP" through the scan; the first folder that yields
        // either match wins.
        if (fs::is_regular_file(candidate, error)) {
            return Widen(PathToUtf8(candidate));
        }
        // Support folders are matched without regard to case, as on the host's own system.
        for (const auto& entry : fs::directory_iterator(PathFromUtf8(Narrow(folder)), error)) {
            if (SameName(Widen(PathToUtf8(entry.path().filename())),
                         Widen(PathToUtf8(given.filename())))) {
                return Widen(PathToUtf8(entry.path()));
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<AcadDocument> SimApplication::ActiveDocument() {
    CheckFree();
    return DocumentObject(ActiveDrawing());
}

// The application object itself answers while the host is in a command; the refusals begin
// with the preferences' pages and the drawings, which is what the busy test reads.
std::shared_ptr<AcadDocuments> SimApplication::Documents() {
    return std::make_shared<SimDocuments>(Self());
}

std::shared_ptr<AcadPreferences> SimApplication::Preferences() {
    return std::make_shared<SimPreferences>(Self());
}

bool SimApplication::Visible() {
    return visible_;
}

void SimApplication::put_Visible(bool visible) {
    visible_ = visible;
}

std::int64_t SimApplication::HWND() {
    return windowHandle;
}

std::shared_ptr<AcadDocument> SimApplication::DocumentObject(const std::shared_ptr<Drawing>& d) {
    return MakeDocumentObject(Self(), d);
}

namespace {

// The members SimApplication answers by name besides the contract's.
constexpr Member<SimApplication> ApplicationMembers[] = {
    {.name = u"Quit",
     .call = [](SimApplication& host, const std::vector<Variant>&) -> Variant {
         // Without a quit function set by the embedding program, Quit raises HostError. It takes
         // no arguments, since its fewest is 0.
         if (!host.quit)
             throw HostError("The host cannot quit from here");
         host.quit();
         return {};
     }},
};

}  // namespace

Variant SimApplication::Invoke(std::u16string_view member, CallKind kind,
                               const std::vector<Variant>& args) {
    // InvokeMember matches "Quit" in any case; every other name goes to the contract's
    // Dispatch::Invoke.
    return InvokeMember<SimApplication>(ApplicationMembers, *this, member, kind, args);
}

}  // namespace navisaz::sim
