#include "platform/ui.h"

#include <chrono>
#include <ostream>

namespace hydrovet::platform {

void Ui::stepProgress(std::uint64_t, std::uint64_t, long) {}

bool Ui::cancelRequested() { return false; }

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

namespace {

// 1234567 as "1,234,567".
std::string withThousands(long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return n < 0 ? "-" + text : text;
}

std::string twoDigits(long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string progressStatusText(std::string_view label, bool stepKnown, std::uint64_t done, std::uint64_t total,
                               long lines, double seconds) {
    std::string text(label);
    if (stepKnown) {
        if (total > 0) {
            const std::uint64_t percent = done >= total ? 100 : done * 100 / total;
            text += "  " + std::to_string(percent) + "%";
        }
        text += "  " + withThousands(lines) + (lines == 1 ? " line" : " lines");
    }
    const long whole = seconds > 0 ? static_cast<long>(seconds) : 0;
    const long hours = whole / 3600;
    const long minutes = whole / 60 % 60;
    text += "  ";
    text += hours > 0 ? std::to_string(hours) + ":" + twoDigits(minutes) : std::to_string(minutes);
    text += ":" + twoDigits(whole % 60);
    return text;
}

ConsoleUi::ConsoleUi(std::ostream& out, bool yesAnswer, ConsoleProgress style)
    : out_(out), yesAnswer_(yesAnswer), style_(style), clock_(steadySeconds) {}

void ConsoleUi::message(std::string_view text, Icon icon, std::string_view) {
    clearStatus();
    out_ << consoleBlock(text, icon) << std::flush;
    drawStatus();
}

bool ConsoleUi::askYesNo(std::string_view text, Icon icon, std::string_view) {
    clearStatus();
    out_ << consoleBlock(text, icon) << (yesAnswer_ ? "Yes\n" : "No\n") << std::flush;
    drawStatus();
    return yesAnswer_;
}

void ConsoleUi::progress(int, std::string_view label) {
    if (style_ != ConsoleProgress::StatusLine) {
        if (!label.empty() && label != lastLabel_) {
            out_ << label << '\n' << std::flush;
            lastLabel_ = std::string(label);
        }
        return;
    }
    if (!started_) {
        started_ = true;
        startSeconds_ = clock_();
    }
    if (label.empty() || label == stepLabel_) return;
    stepLabel_ = std::string(label);
    stepKnown_ = false;
    drawStatus();
}

void ConsoleUi::stepProgress(std::uint64_t done, std::uint64_t total, long lines) {
    if (style_ == ConsoleProgress::Machine) {
        out_ << kProgressLinePrefix << done << ' ' << total << ' ' << lines << '\n' << std::flush;
        return;
    }
    if (style_ != ConsoleProgress::StatusLine || stepLabel_.empty()) return;
    stepKnown_ = true;
    done_ = done;
    total_ = total;
    lines_ = lines;
    drawStatus();
}

void ConsoleUi::processEvents() {
    if (drawn_ && clock_() - drawnSeconds_ >= 1.0) drawStatus();
}

void ConsoleUi::endProgress() {
    clearStatus();
    started_ = false;
    stepLabel_.clear();
    stepKnown_ = false;
}

void ConsoleUi::drawStatus() {
    if (style_ != ConsoleProgress::StatusLine || stepLabel_.empty()) return;
    const double now = clock_();
    std::string text = progressStatusText(stepLabel_, stepKnown_, done_, total_, lines_, now - startSeconds_);
    const int columns = columns_ ? columns_() : 0;
    if (columns > 1 && text.size() >= static_cast<std::size_t>(columns))
        text.resize(static_cast<std::size_t>(columns - 1));
    out_ << '\r' << text << "\x1b[K" << std::flush;
    drawn_ = true;
    drawnSeconds_ = now;
}

void ConsoleUi::clearStatus() {
    if (!drawn_) return;
    out_ << "\r\x1b[K" << std::flush;
    drawn_ = false;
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
