#pragma once
/// A confirmation request for the message popup: its texts and its two answers.
#include <functional>
#include <string>

struct MessageAction {
    /// Either may be empty; an empty cancel answer hides the cancel button.
    std::function<void()> ConfirmAction;
    std::function<void()> CancelAction;
    /// Empty hides the title.
    std::string TitleString;
    std::string DescString;
    std::string ConfirmString;
    std::string CancelString;

    /// No cancel answer and no button labels.
    MessageAction(std::function<void()> confirmAction, std::string titleString, std::string descString);
    /// Button labels "btn_confirm" and "btn_cancel" of the General table.
    MessageAction(std::function<void()> confirmAction, std::function<void()> cancelAction,
                  std::string titleString, std::string descString);
    /// Without title; button labels as above.
    MessageAction(std::string descString, std::function<void()> confirmAction,
                  std::function<void()> cancelAction);
};
