/*
 * Keeps the user's words twice: as typed in file order for rewriting, and as a set of keys for
 * lookups. Each addition rewrites the whole file through a temporary copy that is renamed into
 * place.
 */
#include "spell/personal_words.h"

#include <fstream>

#include "engine/utf8.h"
#include "spell/lookup_form.h"

namespace navisaz::spell {

namespace fs = std::filesystem;

namespace {

std::u16string Key(std::u16string_view word) {
    // The last lookup form is the most reduced one that is not empty, so a word typed with Arabic
    // yeh or a non-joiner shares its key with the plain Persian spelling.
    return LookupForms(word).back();
}

}  // namespace

PersonalWords::PersonalWords(fs::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const Utf8Decoded decoded = DecodeUtf8(line);
        if (!decoded.valid || decoded.text.empty())
            continue;
        // Of lines with the same key, only the first spelling is kept.
        if (known_.insert(Key(decoded.text)).second)
            words_.push_back(decoded.text);
    }
}

bool PersonalWords::Contains(std::u16string_view word) const {
    return known_.contains(Key(word));
}

bool PersonalWords::Add(std::u16string_view word, std::string& error) {
    // An empty or already known word needs no write and counts as success.
    if (word.empty() || !known_.insert(Key(word)).second)
        return true;
    words_.emplace_back(word);

    std::error_code code;
    fs::create_directories(file_.parent_path(), code);
    fs::path partial = file_;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const std::u16string& known : words_)
            out << EncodeUtf8(known) << '\n';
        out.flush();
        if (!out) {
            error = "cannot write " + partial.string();
            fs::remove(partial, code);
            return false;
        }
    }
    // If the rename fails, the word stays known in memory but the old file is left unchanged.
    fs::rename(partial, file_, code);
    if (code) {
        error = "cannot replace " + file_.string() + ": " + code.message();
        fs::remove(partial, code);
        return false;
    }
    return true;
}

}  // namespace navisaz::spell
