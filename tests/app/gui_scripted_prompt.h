#pragma once

#include "app/CurrentUser.h"

#include <deque>
#include <vector>

namespace gui_test {

// Answers the sign-in questions from a list; nothing (cancel) when the list is used up.
class ScriptedPrompt : public app::SignInPrompt
{
public:
    std::optional<app::SignInRequest> ask(const app::SignInRequest& proposal, const QString& error) override
    {
        errors << error;
        proposals.push_back(proposal);
        if (answers.empty()) return std::nullopt;
        app::SignInRequest next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<app::SignInRequest> answers;
    std::vector<app::SignInRequest> proposals;
    QStringList errors;
};

inline app::SignInRequest folder(const QString& path)
{
    app::SignInRequest request;
    request.dataFolder = path;
    return request;
}

} // namespace gui_test
