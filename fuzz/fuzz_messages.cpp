// The message-file lookup of the report viewer and the help window: the input's first line is the
// text a reviewer picked, the rest is the message file (hydrovet.txt). Each input picks the code,
// asks both windows' acceptance tables, looks the entry up, builds the help window's text and
// stacks it on an earlier one; the same rest is also read as a help contents file (hydrovet.cnt).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "viewer/help_contents.h"
#include "viewer/message_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hydrovet::viewer;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string_view picked = input.substr(0, end);
    const std::string file(end == std::string_view::npos ? std::string_view{} : input.substr(end + 1));

    const PickedCode code = pickCode(picked);
    const bool accepted = isAccepted(PickWindow::Report, code) || isAccepted(PickWindow::Help, code);
    std::istringstream messages(file);
    const MessageEntry entry = lookupMessage(messages, code.code);
    const std::string text = entryText(entry.lines);
    if (accepted && text.size() < kHelpTextLimit) {
        const std::string stacked = stackedHelpText(text, text);
        if (stacked.size() != 2 * text.size() + 2) __builtin_trap();  // the new entry, two blanks, the old
    }

    std::istringstream contents(file);
    (void)parseHelpContents(contents);
    return 0;
}
