#pragma once
// The machinery under every behaviour kind. A kind declares its states once (a name, Enter,
// Update and Exit actions, and prioritised transitions whose conditions test the client
// data); one machine built from that list then serves every object that runs the kind. Each
// client has an id (per machine, from 0, never reused), its own data and its current state.
//
// A step of one client: the current state's Update, then its transitions in order (priority
// ascending, then target index ascending, then declaration order); the first whose
// condition holds runs the state's Exit and the target's Enter and becomes the current
// state. A self transition runs Exit and Enter of the same state. So a client takes at most
// one transition per UpdateAll, and conditions see the data as this step's Update left it.

#include "ai/ClientData.h"
#include "core/ReportHelpers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace NAI::NStateMachine
{
// The kind-independent face of a machine: what the behaviours and the AI engine call.
class IStateMachine
{
public:
    virtual ~IStateMachine() = default;

    // Stores a copy of the data (a wrapper's copy shares its record) under the next id and
    // runs the starting state's Enter on it. -1 (logged) when the state is not one of the
    // machine's or the data is of another kind; nothing is stored then.
    virtual int AddClient(const BaseClientData& data, const std::string& startingState) = 0;
    // Forgets the client; no Exit runs. An id that is not registered does nothing.
    virtual void RemoveClient(int id) = 0;
    virtual int GetNextClientId() const = 0;
    // The data stored for the id; null when it is not registered.
    virtual BaseClientData* GetClientData(int id) = 0;
    // The name of the client's current state; empty when the id is not registered.
    virtual const std::string& GetCurrentState(int id) const = 0;
    // One step of every client in ascending id order.
    virtual void UpdateAll() = 0;

    virtual bool HasState(const std::string& name) const = 0;
    virtual std::size_t GetClientCount() const = 0;
    // Forgets every client (no Exit runs). At shutdown, before the objects the data refer
    // to are gone.
    virtual void RemoveAllClients() = 0;
    virtual const std::string& GetKindName() const = 0;
};

template <typename ClientData>
using Action = std::function<void(ClientData&)>;
template <typename ClientData>
using Condition = std::function<bool(const ClientData&)>;

template <typename ClientData>
struct Transition
{
    std::uint8_t Priority = 0;
    Condition<ClientData> Test;
};

template <typename ClientData>
struct TransitionDefinition
{
    Transition<ClientData> Rule;
    std::string Target;
};

// What a kind's builder declares for one state. No action is ever empty: absent ones are
// DoNothing.
template <typename ClientData>
struct StateDefinition
{
    std::string Name;
    Action<ClientData> Enter;
    Action<ClientData> Update;
    Action<ClientData> Exit;
    std::vector<TransitionDefinition<ClientData>> Transitions;
};

// A built state: its transitions as (target index, transition) in step order, then the
// definition without its transition list.
template <typename ClientData>
struct StateRecord
{
    std::vector<std::pair<unsigned, Transition<ClientData>>> Transitions;
    std::string Name;
    Action<ClientData> Enter;
    Action<ClientData> Update;
    Action<ClientData> Exit;
};

// The shared trivial callbacks.
template <typename ClientData>
bool Always(const ClientData& /*data*/)
{
    return true;
}
template <typename ClientData>
bool Never(const ClientData& /*data*/)
{
    return false;
}
template <typename ClientData>
void DoNothing(ClientData& /*data*/)
{
}

template <typename ClientData, typename Traits = FiniteTraits<ClientData>>
class StateMachine : public IStateMachine
{
public:
    using States = std::vector<StateRecord<ClientData>>;

    // Resolves the definitions into states (their order gives the state indices). A
    // transition whose target names no state, and a repeated state name, are logged and
    // dropped: the kinds' builders never produce either.
    StateMachine(std::string kindName, std::vector<StateDefinition<ClientData>> definitions)
        : KindName_(std::move(kindName))
    {
        ResolveTransitions(definitions);
    }

    int AddClient(const BaseClientData& data, const std::string& startingState) override
    {
        const auto found = StateIndex_.find(startingState);
        if (found == StateIndex_.end())
        {
            LogError(KindName_ + ": no state \"" + startingState + "\"");
            return -1;
        }
        const ClientData* typed = dynamic_cast<const ClientData*>(&data);
        if (!typed)
        {
            LogError(KindName_ + ": client data of another kind refused");
            return -1;
        }
        ClientRecord record{*typed, found->second, NextId_};
        EnterState(record.Data, record.State, States_);
        // Ids only grow, so appending keeps the table in id order.
        Positions_.push_back(std::int32_t(Clients_.size()));
        Clients_.push_back(std::move(record));
        return NextId_++;
    }

    void RemoveClient(int id) override
    {
        const std::int32_t position = PositionOf(id);
        if (position < 0)
        {
            return;
        }
        Clients_.erase(Clients_.begin() + position);
        Positions_[std::size_t(id)] = -1;
        for (std::size_t i = std::size_t(position); i < Clients_.size(); ++i)
        {
            --Positions_[std::size_t(Clients_[i].Id)];
        }
    }

    int GetNextClientId() const override { return NextId_; }

    // Valid until the next AddClient or RemoveClient.
    BaseClientData* GetClientData(int id) override
    {
        const std::int32_t position = PositionOf(id);
        return position < 0 ? nullptr : &Clients_[std::size_t(position)].Data;
    }

    // The name is the machine's own, so its address identifies the state.
    const std::string& GetCurrentState(int id) const override
    {
        static const std::string kNone;
        const std::int32_t position = PositionOf(id);
        return position < 0 ? kNone : States_[Clients_[std::size_t(position)].State].Name;
    }

    void UpdateAll() override
    {
        for (ClientRecord& record : Clients_)
        {
            record.State = Step(record.Data, record.State, States_);
        }
    }

    bool HasState(const std::string& name) const override { return StateIndex_.count(name) != 0; }
    std::size_t GetClientCount() const override { return Clients_.size(); }
    void RemoveAllClients() override
    {
        Clients_.clear();
        std::fill(Positions_.begin(), Positions_.end(), -1);
    }
    const std::string& GetKindName() const override { return KindName_; }

    const States& GetStates() const { return States_; }

protected:
    struct ClientRecord
    {
        ClientData Data;
        unsigned State = 0;
        int Id = 0;
    };

    // Runs the Enter action of the state on the data.
    virtual void EnterState(ClientData& data, unsigned state, const States& states) = 0;
    // One step from the state; the state the client is in afterwards.
    virtual unsigned Step(ClientData& data, unsigned state, const States& states) = 0;

    // The clients in id order: the machine's client table.
    std::vector<ClientRecord> Clients_;
    States States_;

private:
    std::int32_t PositionOf(int id) const
    {
        return id >= 0 && std::size_t(id) < Positions_.size() ? Positions_[std::size_t(id)] : -1;
    }

    void ResolveTransitions(std::vector<StateDefinition<ClientData>>& definitions)
    {
        States_.resize(definitions.size());
        for (unsigned i = 0; i < definitions.size(); ++i)
        {
            StateDefinition<ClientData>& definition = definitions[i];
            if (!StateIndex_.emplace(definition.Name, i).second)
            {
                LogError(KindName_ + ": state \"" + definition.Name +
                         "\" declared twice; the first is used");
            }
            StateRecord<ClientData>& state = States_[i];
            state.Name = definition.Name;
            state.Enter = std::move(definition.Enter);
            state.Update = std::move(definition.Update);
            state.Exit = std::move(definition.Exit);
        }
        for (unsigned from = 0; from < definitions.size(); ++from)
        {
            for (TransitionDefinition<ClientData>& transition : definitions[from].Transitions)
            {
                const auto target = StateIndex_.find(transition.Target);
                if (target == StateIndex_.end())
                {
                    LogError(KindName_ + ": state \"" + definitions[from].Name +
                             "\" has a transition to no state \"" + transition.Target +
                             "\"; dropped");
                    continue;
                }
                AddTransition(from, std::move(transition.Rule), target->second);
            }
        }
    }

    // After every entry of lower priority, or of equal priority and lower or equal target.
    void AddTransition(unsigned from, Transition<ClientData> transition, unsigned to)
    {
        auto& list = States_[from].Transitions;
        const auto position = std::upper_bound(
            list.begin(), list.end(), std::make_pair(transition.Priority, to),
            [](const std::pair<std::uint8_t, unsigned>& key, const auto& entry)
            {
                return key.first < entry.second.Priority ||
                       (key.first == entry.second.Priority && key.second < entry.first);
            });
        list.insert(position, std::make_pair(to, std::move(transition)));
    }

    std::string KindName_;
    std::unordered_map<std::string, unsigned> StateIndex_;
    // Position in Clients_ by client id; -1 for ids removed.
    std::vector<std::int32_t> Positions_;
    int NextId_ = 0;
};

template <typename ClientData, typename Traits = FiniteTraits<ClientData>>
class FiniteStateMachine final : public StateMachine<ClientData, Traits>
{
public:
    using Base = StateMachine<ClientData, Traits>;
    using Base::Base;
    using typename Base::States;

protected:
    void EnterState(ClientData& data, unsigned state, const States& states) override
    {
        states[state].Enter(data);
    }

    unsigned Step(ClientData& data, unsigned state, const States& states) override
    {
        return StepClient(data, state, states);
    }

private:
    static unsigned StepClient(ClientData& data, unsigned state, const States& states)
    {
        const StateRecord<ClientData>& current = states[state];
        current.Update(data);
        for (const auto& [target, transition] : current.Transitions)
        {
            if (transition.Test(data))
            {
                current.Exit(data);
                states[target].Enter(data);
                return target;
            }
        }
        return state;
    }
};

// Kinds that keep a shared record write their callbacks on the record itself; these adapt
// them to the wrapper the machine stores.
template <typename Record>
Action<SharedClientData<Record>> OnRecord(void (*action)(Record&))
{
    return [action](SharedClientData<Record>& data) { action(*data.Value); };
}
template <typename Record>
Condition<SharedClientData<Record>> OnRecord(bool (*condition)(const Record&))
{
    return [condition](const SharedClientData<Record>& data) { return condition(*data.Value); };
}
} // namespace NAI::NStateMachine
