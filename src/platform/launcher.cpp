#include "platform/launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#endif

namespace hydrovet::platform {

std::optional<std::int64_t> ProcessLauncher::start(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return std::nullopt;
    QStringList arguments;
    for (const auto& a : args) arguments << QString::fromStdString(a);
    // A bare name would be looked up along the search path: start the file the path names.
    const QString file = QFileInfo(QString::fromStdString(program)).absoluteFilePath();
    qint64 pid = 0;
    if (!QProcess::startDetached(file, arguments, QString(), &pid)) return std::nullopt;
    return static_cast<std::int64_t>(pid);
}

#ifdef _WIN32

namespace {

struct WindowSearch {
    DWORD processId;
    HWND window;
};

BOOL CALLBACK findMainWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

void addKey(std::vector<INPUT>& inputs, WORD key, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
}

}  // namespace

bool ProcessLauncher::activate(std::int64_t processId) {
    // A program that has just been started needs a moment to make its window.
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(processId))) {
        WaitForInputIdle(process, 10000);
        CloseHandle(process);
    }
    WindowSearch search{static_cast<DWORD>(processId), nullptr};
    EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.window == nullptr) return false;
    if (IsIconic(search.window)) ShowWindow(search.window, SW_RESTORE);
    return SetForegroundWindow(search.window) != 0;
}

bool ProcessLauncher::sendKeys(std::string_view keys) {
    std::vector<INPUT> inputs;
    std::vector<WORD> held;
    std::size_t i = 0;
    while (i < keys.size()) {
        const char c = keys[i];
        if (c == '+' || c == '^' || c == '%') {
            const WORD modifier = c == '+' ? VK_SHIFT : c == '^' ? VK_CONTROL : VK_MENU;
            addKey(inputs, modifier, false);
            held.push_back(modifier);
            ++i;
            continue;
        }
        char key = c;
        if (c == '{') {
            // "{x}" names one key; "{}}" is the closing brace itself.
            if (i + 2 >= keys.size() || keys[i + 2] != '}') return false;
            key = keys[i + 1];
            i += 3;
        } else {
            ++i;
        }
        WORD vk = 0;
        bool shift = false;
        if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z')) {
            vk = static_cast<WORD>(key >= 'a' ? key - 'a' + 'A' : key);  // menu keys ignore the letter's case
        } else {
            const SHORT scan = VkKeyScanA(key);
            if (scan == -1) return false;
            vk = LOBYTE(scan);
            shift = (HIBYTE(scan) & 1) != 0;
        }
        if (shift) addKey(inputs, VK_SHIFT, false);
        addKey(inputs, vk, false);
        addKey(inputs, vk, true);
        if (shift) addKey(inputs, VK_SHIFT, true);
        for (auto it = held.rbegin(); it != held.rend(); ++it) addKey(inputs, *it, true);
        held.clear();
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) addKey(inputs, *it, true);
    if (inputs.empty()) return true;
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

#else

// No portable way exists to raise or type into another program's window; the program is only started.
bool ProcessLauncher::activate(std::int64_t) { return false; }
bool ProcessLauncher::sendKeys(std::string_view) { return false; }

#endif

std::optional<std::int64_t> RecordingLauncher::start(const std::string& program, const std::vector<std::string>& args) {
    std::string call = "start " + program;
    for (const auto& a : args) call += " " + a;
    calls.push_back(call);
    if (!startSucceeds) return std::nullopt;
    return nextProcessId;
}

bool RecordingLauncher::activate(std::int64_t processId) {
    if (!windowsServices) return false;
    calls.push_back("activate " + std::to_string(processId));
    return true;
}

bool RecordingLauncher::sendKeys(std::string_view keys) {
    if (!windowsServices) return false;
    calls.push_back("keys " + std::string(keys));
    return true;
}

}  // namespace hydrovet::platform
