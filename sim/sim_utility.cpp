// The utility object: the host's prompts and questions to its user.

#include "sim/sim_object_base.h"
#include "support/shown_texts.h"

namespace navisaz::sim {

namespace {

// Rules set by InitializeUserInput wait in bits_ and keywords_ until the next GetPoint or
// GetInteger takes them.
class SimUtility : public AcadUtility, SimObject {
  public:
    using SimObject::SimObject;

    // A message goes on lines of its own where it breaks them ("\nDone" is a line "Done").
    void Prompt(const std::u16string& message) override {
        SimApplication& host = Host();
        std::size_t start = 0;
        // The loop runs up to end == size so the last piece is written too. Empty pieces are
        // skipped, so "\nDone" writes only "Done" and "A\r\nB" writes "A" and "B".
        for (std::size_t end = 0; end <= message.size(); ++end) {
            if (end < message.size() && message[end] != u'\n' && message[end] != u'\r')
                continue;
            if (end > start)
                host.WriteLine(message.substr(start, end - start));
            start = end + 1;
        }
    }
    Variant GetPoint(const Variant& basePoint, const Variant& prompt) override {
        SimApplication& host = Host();
        std::optional<Point3> base;
        // With an empty base point the host is asked for a point with no base.
        if (!basePoint.IsEmpty())
            base = PointFromVariant(basePoint);
        const std::u16string text = prompt.IsEmpty() ? u"" : prompt.ToString();
        // Any rules waiting from InitializeUserInput are cleared here, since they hold for one
        // prompt.
        ConsumeInputRules();
        const PointAnswer answer = host.AskPoint(text, base);
        switch (answer.kind) {
            case PointAnswer::Kind::Point:
                return PointVariant(answer.point);
            case PointAnswer::Kind::Enter:
                // Pressing Enter without a point is an error rather than an empty result.
                throw HostError("Method GetPoint failed: no point was given");
            case PointAnswer::Kind::Keyword:
                throw HostError(UserInputIsAKeyword);
            case PointAnswer::Kind::Cancel:
                // Cancel leaves the switch and reaches the UserCancelled throw below it.
                break;
        }
        throw HostError(UserCancelled);
    }
    void InitializeUserInput(std::int32_t bits, const Variant& keywords) override {
        Host();
        bits_ = bits;
        // An empty Variant stores no keywords.
        keywords_ = keywords.IsEmpty() ? u"" : keywords.ToString();
    }
    std::int32_t GetInteger(const Variant& prompt) override {
        SimApplication& host = Host();
        const std::u16string text = prompt.IsEmpty() ? u"" : prompt.ToString();
        // The rules are taken once, before the loop, so every repeated prompt in this call keeps
        // the same bits.
        const std::int32_t bits = ConsumeInputRules();
        for (;;) {
            const TypedAnswer answer = host.AskInput(text);
            switch (answer.kind) {
                case TypedAnswer::Kind::Integer:
                    return answer.integer;
                case TypedAnswer::Kind::Text:
                    // Free text comes back as a "keyword" when the caller allowed it (bit 128).
                    if (bits & 128)
                        throw HostError(UserInputIsAKeyword);
                    host.WriteLine(shown::Fill(shown::NeedsInteger));
                    continue;
                case TypedAnswer::Kind::Enter:
                    // When bit 1 is set, Enter is refused with a message and the prompt repeats;
                    // without it, Enter ends the call with an error.
                    if (bits & 1) {
                        host.WriteLine(shown::Fill(shown::NeedsInteger));
                        continue;
                    }
                    throw HostError("Method GetInteger failed: no value was given");
                case TypedAnswer::Kind::Cancel:
                    throw HostError(UserCancelled);
            }
        }
    }

  private:
    // Input rules hold for the next prompt only.
    std::int32_t ConsumeInputRules() {
        const std::int32_t bits = bits_;
        bits_ = 0;
        keywords_.clear();
        return bits;
    }
    std::int32_t bits_ = 0;
    std::u16string keywords_;
};

}  // namespace

std::shared_ptr<AcadUtility> MakeUtilityObject(std::shared_ptr<SimApplication> host,
                                               std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimUtility>(std::move(host), std::move(drawing));
}

}  // namespace navisaz::sim
