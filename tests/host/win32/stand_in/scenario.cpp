/*
 * Plays a scripted series of actions against the host's window and records how the window
 * responds. StartScenario picks the list of steps and posts a private message to the view;
 * HandleScenarioMessage, called from the view's window procedure, runs one step per message, and
 * the step's return value decides when the next one comes. Some steps fill the shared claims table
 * while they send a message, and IsClaimed lets the engine answer from it. The state has no lock
 * and relies on running on the view's thread.
 */
#include "scenario.h"

#include "recorder.h"

#include <map>
#include <string>
#include <vector>

namespace kevora::stand_in {
namespace {

constexpr UINT kNextStepMessage = WM_APP + 2;
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kCustomMessage = WM_APP + 0x42;
constexpr intptr_t kCustomResult = 1234;

// A step acts on the host's window and answers how long to wait before the next one (ms).
using Step = int (*)(HWND view, HWND window);

std::vector<Step> steps;
std::size_t nextStep = 0;
// Maps a message to the result the engine reports for it; an entry lives only while the step that
// added it runs.
std::map<uint32_t, intptr_t> claims;

void RecordState(const char* tag, HWND view, HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT client{};
    GetClientRect(window, &client);
    RECT content{};
    GetWindowRect(view, &content);
    // Screen coordinates become client coordinates of the window, so a view that fills an 884 by
    // 561 client area reads 0,0,884,561 wherever the window stands.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&content), 2);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    Record("%s visible=%d show_command=%u title=%s window=%ld,%ld,%ld,%ld client=%ldx%ld "
           "content=%ld,%ld,%ld,%ld content_is_child=%d focus_in_content=%d class_icon=%d",
           tag, IsWindowVisible(window) != FALSE, placement.showCmd, Narrow(title).c_str(),
           frame.left, frame.top, frame.right, frame.bottom, client.right, client.bottom,
           content.left, content.top, content.right, content.bottom, GetParent(view) == window,
           GetFocus() == view, GetClassLongPtrW(window, GCLP_HICON) != 0);
}

int Revealed(HWND view, HWND window) {
    RecordState("revealed", view, window);
    return 0;
}

int Close(HWND, HWND window) {
    Record("step close");
    // Posted, so this step returns before the close is handled; -1 queues no further step.
    PostMessageW(window, WM_CLOSE, 0, 0);
    return -1;
}

int Resize(HWND view, HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    RecordState("resized", view, window);
    return 0;
}

int Activate(HWND view, HWND window) {
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    Record("other_active focus_in_content=%d", GetFocus() == view);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    RecordState("reactivated", view, window);
    DestroyWindow(other);
    return 0;
}

int DeactivateMessage(HWND view, HWND window) {
    // Focus is cleared first, so focus_in_content=1 after the message would mean that handling the
    // deactivation moved the focus to the view.
    SetFocus(nullptr);
    Record("focus_cleared focus_in_content=%d", GetFocus() == view);
    SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
    RecordState("deactivate_message", view, window);
    return 0;
}

int FontChange(HWND, HWND window) {
    Record("step fontchange");
    // SendMessageW returns after the window has handled the message, so whatever the host records
    // meanwhile falls between the two lines.
    SendMessageW(window, WM_FONTCHANGE, 0, 0);
    Record("step fontchange done");
    return 0;
}

int DpiChanged(HWND view, HWND window) {
    // Goes with 150 percent scaling, as 144 / 96 = 1.5; a host that takes the suggested rectangle
    // ends up at 40,30,1040,730.
    RECT suggested{40, 30, 40 + 1000, 30 + 700};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RecordState("dpi_changed", view, window);
    return 0;
}

int ClaimedResize(HWND view, HWND window) {
    // The claim must cover the whole SetWindowPos call, which sends WM_SIZE before it returns; the
    // recorded content then shows whether the view was resized despite the claim.
    claims[WM_SIZE] = 0;
    SetWindowPos(window, nullptr, 0, 0, 800, 500, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    RecordState("claimed_resize", view, window);
    claims.erase(WM_SIZE);
    return 0;
}

int ClaimedFontChange(HWND, HWND window) {
    claims[WM_FONTCHANGE] = 0;
    Record("step claimed_fontchange");
    SendMessageW(window, WM_FONTCHANGE, 0, 0);
    Record("step claimed_fontchange done");
    claims.erase(WM_FONTCHANGE);
    return 0;
}

int ClaimedCustomMessage(HWND, HWND window) {
    claims[kCustomMessage] = kCustomResult;
    // The same message goes out with and without the claim; 1234 as the first result means the
    // host passed the engine's answer on.
    const LRESULT claimed = SendMessageW(window, kCustomMessage, 0, 0);
    claims.erase(kCustomMessage);
    const LRESULT unclaimed = SendMessageW(window, kCustomMessage, 0, 0);
    Record("claimed_custom result=%lld unclaimed_result=%lld", static_cast<long long>(claimed),
           static_cast<long long>(unclaimed));
    return 0;
}

int ClaimedClose(HWND, HWND window) {
    claims[WM_CLOSE] = 0;
    // Sent and not posted, so the check sees the outcome while the claim still holds; the claim is
    // then dropped so that the later Close step is not claimed too.
    SendMessageW(window, WM_CLOSE, 0, 0);
    Record("claimed_close window_alive=%d", IsWindow(window) != FALSE);
    claims.erase(WM_CLOSE);
    return 0;
}

int WaitWithoutFrame(HWND, HWND) {
    return 300;
}

int WithoutFrame(HWND view, HWND window) {
    RecordState("without_frame", view, window);
    return 0;
}

std::vector<Step> StepsOf(const std::string& scenario) {
    if (scenario == "interact") {
        return {&Revealed,   &Resize,     &Activate, &DeactivateMessage,
                &FontChange, &DpiChanged, &Close};
    }
    if (scenario == "claim") {
        return {&Revealed,     &ClaimedResize, &ClaimedFontChange, &ClaimedCustomMessage,
                &ClaimedClose, &Close};
    }
    if (scenario == "noframe") {
        return {&WaitWithoutFrame, &WithoutFrame, &Close};
    }
    if (scenario == "stay") {
        return {&Revealed};
    }
    return {&Revealed, &Close};
}

void RunNextStep(HWND view) {
    if (nextStep >= steps.size()) {
        return;
    }
    const Step step = steps[nextStep++];
    const int delay = step(view, GetAncestor(view, GA_ROOT));
    // Zero posts the next step, so messages already queued are handled in between; a negative
    // delay ends the chain.
    if (delay == 0) {
        PostMessageW(view, kNextStepMessage, 0, 0);
    } else if (delay > 0) {
        SetTimer(view, kStepTimer, static_cast<UINT>(delay), nullptr);
    }
}

} // namespace

void StartScenario(HWND view) {
    const std::string scenario = Setting("KEVORA_STAND_IN_SCENARIO");
    Record("scenario %s", scenario.empty() ? "close" : scenario.c_str());
    steps = StepsOf(scenario);
    nextStep = 0;
    PostMessageW(view, kNextStepMessage, 0, 0);
}

bool HandleScenarioMessage(HWND view, UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
    if (message == WM_TIMER && wparam == kStepTimer) {
        // A Win32 timer repeats until killed, and one delay must run one step.
        KillTimer(view, kStepTimer);
    } else if (message != kNextStepMessage) {
        return false;
    }
    RunNextStep(view);
    result = 0;
    return true;
}

bool IsClaimed(uint32_t message, intptr_t& result) {
    const auto claim = claims.find(message);
    if (claim == claims.end()) {
        return false;
    }
    result = claim->second;
    return true;
}

} // namespace kevora::stand_in
