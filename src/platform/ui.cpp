#include "platform/ui.h"

#include <ostream>

namespace hydrovet::platform {

std::string_view iconName(Icon icon) {
    switch (icon) {
    case Icon::Critical: return "critical";
    case Icon::Exclamation: return "exclamation";
    case Icon::Information: return "information";
    case Icon::Question: return "question";
    case Icon::None: break;
    }
    return "";
}

std::string consoleBlock(std::string_view text, Icon icon) {
    std::string out;
    if (icon != Icon::None) {
        out += iconName(icon);
        out += ": \n";
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    out += '\n';
    return out;
}

void ConsoleUi::message(std::string_view text, Icon icon, std::string_view) {
    out_ << consoleBlock(text, icon) << std::flush;
}

bool ConsoleUi::askYesNo(std::string_view text, Icon icon, std::string_view) {
    out_ << consoleBlock(text, icon) << (yesAnswer_ ? "Yes\n" : "No\n") << std::flush;
    return yesAnswer_;
}

void ConsoleUi::progress(int, std::string_view label) {
    if (!label.empty() && label != lastLabel_) {
        out_ << label << '\n' << std::flush;
        lastLabel_ = std::string(label);
    }
}

void RecordingUi::message(std::string_view text, Icon icon, std::string_view title) {
    messages.push_back({std::string(text), icon, std::string(title), false});
}

bool RecordingUi::askYesNo(std::string_view text, Icon icon, std::string_view title) {
    messages.push_back({std::string(text), icon, std::string(title), true});
    if (nextAnswer_ < yesNoAnswers.size()) return yesNoAnswers[nextAnswer_++];
    return false;
}

}  // namespace hydrovet::platform
