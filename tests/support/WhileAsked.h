/*
 * Wraps another Dialogs object and passes the calls on to it, but runs a callback once, before the
 * first message request is forwarded. A test can thus make something happen between the question
 * and its answer. Requests other than messages neither run the callback nor use it up.
 */
#pragma once

#include "platform/Dialogs.h"

#include <functional>
#include <optional>
#include <utility>

// Runs something while the first message box is up, as the user's answer
// waits: events that arrive then are handled inside the box's own loop.
class WhileAsked final : public dialogs::Dialogs {
public:
    WhileAsked(dialogs::Dialogs& answers, std::function<void()> meanwhile)
        : m_answers(answers), m_meanwhile(std::move(meanwhile))
    {
    }
    dialogs::Button message(QWidget* parent, const dialogs::MessageRequest& request) override
    {
        // The callback is taken out of the member before it runs. If it raises a message box
        // itself, that nested call finds the member empty and goes straight to the answers instead
        // of recursing.
        if (auto meanwhile = std::exchange(m_meanwhile, nullptr))
            meanwhile();
        return m_answers.message(parent, request);
    }
    std::optional<dialogs::FileAnswer> openFile(QWidget* parent, const dialogs::FileRequest& request) override
    {
        return m_answers.openFile(parent, request);
    }
    std::optional<dialogs::FileAnswer> saveFile(QWidget* parent, const dialogs::FileRequest& request) override
    {
        return m_answers.saveFile(parent, request);
    }
    std::optional<dialogs::FontChoice> chooseFont(QWidget* parent, const dialogs::FontChoice& initial) override
    {
        return m_answers.chooseFont(parent, initial);
    }
    std::optional<int> chooseFromList(QWidget* parent, const dialogs::ChoiceRequest& request) override
    {
        return m_answers.chooseFromList(parent, request);
    }
    bool print(QWidget* parent, QPrinter& printer) override { return m_answers.print(parent, printer); }
    bool printerSetup(QWidget* parent, QPrinter& printer) override { return m_answers.printerSetup(parent, printer); }
    dialogs::ModalResult showModal(QDialog& dialog) override { return m_answers.showModal(dialog); }
    void showModeless(QWidget& window) override { m_answers.showModeless(window); }

private:
    // Held by reference: the wrapped object must outlive this one.
    dialogs::Dialogs& m_answers;
    // Empty once the first message has come.
    std::function<void()> m_meanwhile;
};
