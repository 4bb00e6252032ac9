// One-shot DDE transactions: every call is a conversation of its own.
#include "platform/qt/CDdeClient.h"

#include "platform/qt/CDdeConversation.h"

// Builds a new conversation for each call, so no connection or pending state passes from one call
// to the next. The transaction is sent only once Begin returns Ok; otherwise Begin's status is the
// result.
EDdeStatus CDdeClient::Poke(const std::string& service, const std::string& topic,
                            const std::string& item, const std::string& data)
{
    CDdeConversation conversation(timeout_);
    EDdeStatus status = conversation.Begin(service, topic);
    if (status == EDdeStatus::Ok) status = conversation.Poke(item, data);
    error_ = conversation.LastError();
    return status;
}

EDdeStatus CDdeClient::Request(const std::string& service, const std::string& topic,
                               const std::string& item, std::string& reply)
{
    // Cleared here as well, because a failed Begin skips the conversation's Request, which would
    // otherwise empty it.
    reply.clear();
    CDdeConversation conversation(timeout_);
    EDdeStatus status = conversation.Begin(service, topic);
    if (status == EDdeStatus::Ok) status = conversation.Request(item, reply);
    error_ = conversation.LastError();
    return status;
}
