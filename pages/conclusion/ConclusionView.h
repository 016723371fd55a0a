#pragma once

// What the conclusion workflow asks of the page that shows it.
class ConclusionView
{
public:
    virtual ~ConclusionView() = default;
    // Takes the focus away from whatever control has it before the confirmation opens.
    virtual void ActiveControlNil() = 0;
};

// A conclusion without a page (kivoctl, tests): there is no focus to take away.
class NoConclusionView final : public ConclusionView
{
public:
    void ActiveControlNil() override {}
};
