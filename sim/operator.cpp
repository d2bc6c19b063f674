/*
 * ScriptedOperator's Queue helpers wrap each scripted reply in the Answer variant and append it to
 * a first-in-first-out deque. Each question method records its prompt in shown, takes the front
 * answer through Next, and returns it only when its alternative fits the question. Otherwise it
 * returns a default answer: kind Cancel, or cancelled true for a selection. A question uses up one
 * queued answer whether or not it fits, so a script must queue its answers in exactly the order
 * the host asks.
 */
#include "sim/operator.h"

namespace navisaz::sim {

void ScriptedOperator::QueuePoint(double x, double y, double z) {
    Queue(PointAnswer{PointAnswer::Kind::Point, {x, y, z}});
}

void ScriptedOperator::QueueKeyword(std::u16string keyword) {
    Queue(PointAnswer{PointAnswer::Kind::Keyword, {}, std::move(keyword)});
}

void ScriptedOperator::QueueEnter() {
    Queue(TypedAnswer{TypedAnswer::Kind::Enter});
}

// The Cancel typed answer is returned as-is at a typed prompt; at a point or selection prompt it
// is the wrong alternative, so it also comes back as Esc.
void ScriptedOperator::QueueEscape() {
    Queue(TypedAnswer{TypedAnswer::Kind::Cancel});
}

// cancelled is set to false because a default SelectionAnswer reads as Esc; an empty handle list
// is still a selection that was not cancelled.
void ScriptedOperator::QueueSelection(std::vector<std::u16string> handles) {
    Queue(SelectionAnswer{false, std::move(handles)});
}

void ScriptedOperator::QueueInteger(std::int32_t value) {
    Queue(TypedAnswer{TypedAnswer::Kind::Integer, value});
}

void ScriptedOperator::QueueText(std::u16string text) {
    // The 0 only fills the integer slot so that the text lands in the third member, in aggregate
    // order.
    Queue(TypedAnswer{TypedAnswer::Kind::Text, 0, std::move(text)});
}

std::optional<ScriptedOperator::Answer> ScriptedOperator::Next() {
    if (answers_.empty()) {
        return std::nullopt;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

PointAnswer ScriptedOperator::GetPoint(const std::u16string& prompt,
                                       const std::optional<Point3>& base) {
    shown.push_back(prompt);
    // pickBases gains an entry on every point question, even when the queue is empty, so its index
    // follows the order of GetPoint calls.
    pickBases.push_back(base);
    const auto answer = Next();
    if (!answer) {
        return {};
    }
    if (const auto* point = std::get_if<PointAnswer>(&*answer)) {
        return *point;
    }
    // QueueEnter stores a TypedAnswer, so Enter is translated into a point Enter here; any other
    // typed answer falls through to Cancel.
    if (const auto* typed = std::get_if<TypedAnswer>(&*answer);
        typed && typed->kind == TypedAnswer::Kind::Enter) {
        return {PointAnswer::Kind::Enter};
    }
    return {};
}

SelectionAnswer ScriptedOperator::SelectOnScreen(const std::u16string& prompt, const Drawing&,
                                                 const EntityFilter&) {
    shown.push_back(prompt);
    const auto answer = Next();
    if (answer) {
        if (const auto* selection = std::get_if<SelectionAnswer>(&*answer)) {
            return *selection;
        }
    }
    return {};
}

TypedAnswer ScriptedOperator::GetInput(const std::u16string& prompt) {
    shown.push_back(prompt);
    const auto answer = Next();
    if (answer) {
        if (const auto* typed = std::get_if<TypedAnswer>(&*answer)) {
            return *typed;
        }
    }
    return {};
}

}  // namespace navisaz::sim
