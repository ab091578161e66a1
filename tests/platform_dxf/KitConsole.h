// Small helpers of the kit's tests: the kit console's lines caught while a
// KitConsole lives, read back as trace items, and the code of an OdError.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdError.h"

class KitConsole {
public:
    KitConsole() : previous_(odConsoleSink()) {
        lines().clear();
        odSetConsoleSink(&catcher_);
    }
    ~KitConsole() { odSetConsoleSink(previous_); }
    KitConsole(const KitConsole&) = delete;
    KitConsole& operator=(const KitConsole&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    // The label of a trace line, without indentation or filler (the filler
    // begins with a period at an even column, a blank at an odd one).
    static std::string label(const std::string& line) {
        const size_t start = std::min(line.find_first_not_of(' '), line.size());
        const size_t end = std::min({line.find(". .", start), line.find(" .", start), line.size()});
        return line.substr(start, end - start);
    }
    // The value of a line written at column 38.
    static std::string value(const std::string& line) { return line.size() > 38 ? line.substr(38) : ""; }
    static std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const std::string& l : lines())
            out.push_back(label(l));
        return out;
    }
    // Each line as "level label", with " = value" when it has one.
    static std::vector<std::string> items() {
        std::vector<std::string> out;
        for (const std::string& l : lines()) {
            const size_t start = std::min(l.find_first_not_of(' '), l.size());
            std::string item = std::to_string(start / 2) + " " + label(l);
            if (l.size() > 38 && start + label(l).size() < l.size())
                item += " = " + value(l);
            out.push_back(item);
        }
        return out;
    }

private:
    // Lends its own string as the room of each line.
    class Catcher final : public OdConsoleSink {
    public:
        char* lineRoom(size_t n) override {
            room_.assign(n, '\0');
            return room_.data();
        }
        void lineWritten(size_t n) override { lines().emplace_back(room_.data(), n); }

    private:
        std::string room_;
    };
    Catcher catcher_;
    OdConsoleSink* previous_;
};

inline OdResult CodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}
