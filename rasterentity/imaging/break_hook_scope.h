#pragma once

/// Switches the imaging services' break hook for one operation and puts the previous state back
/// afterwards, so that the user can break long image work. Without imaging services it does
/// nothing and nothing is ever broken.
class BreakHookScope {
public:
    /// Work, in pixels, from which an operation counts as long. A negative estimate counts too.
    static constexpr double kLongWork = 500000;

    /// The hook on or off for the operation.
    explicit BreakHookScope(bool enable);
    /// The hook on for long work; for shorter work it stays as it is.
    static BreakHookScope forWork(double work);
    ~BreakHookScope();
    BreakHookScope(const BreakHookScope&) = delete;
    BreakHookScope& operator=(const BreakHookScope&) = delete;

    /// Asks whether the user broke the operation, and restores the hook.
    bool restoreAndAskBreak();

private:
    BreakHookScope() = default;
    void restore();

    bool m_switched = false;
    int m_previousState = 0;
};
