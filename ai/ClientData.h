#pragma once
// What a state machine keeps per client. Every kind's data derives BaseClientData; most
// kinds hold their record through ClientDataWrapper<std::shared_ptr<Record>>, so that the
// copy the machine stores and the copy the object's behaviour owns see one record. A kind
// whose only data is its owner wraps the object pointer itself.

#include <memory>
#include <utility>

namespace NAI::NStateMachine
{
class BaseClientData
{
public:
    virtual ~BaseClientData() = default;

protected:
    BaseClientData() = default;
    BaseClientData(const BaseClientData&) = default;
    BaseClientData& operator=(const BaseClientData&) = default;
};

template <typename T>
class ClientDataWrapper : public BaseClientData
{
public:
    explicit ClientDataWrapper(T value) : Value(std::move(value)) {}

    T Value;
};

// The traits argument of the machine templates; it carries nothing.
template <typename ClientData>
struct FiniteTraits
{
};

// The wrapper of a kind's shared record.
template <typename Record>
using SharedClientData = ClientDataWrapper<std::shared_ptr<Record>>;

// A new wrapper around a new record, as the kinds' factories return it.
template <typename Record, typename... Args>
std::unique_ptr<BaseClientData> MakeSharedClientData(Args&&... args)
{
    return std::make_unique<SharedClientData<Record>>(
        std::make_shared<Record>(std::forward<Args>(args)...));
}
} // namespace NAI::NStateMachine
