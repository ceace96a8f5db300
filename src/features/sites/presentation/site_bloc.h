/*
 * Defines the events and states of two state machines, one for the list of sites and one for the
 * check-in points of a single site. Events go in through Bloc's add, onEvent awaits the use cases,
 * and the outcome comes out as one alternative of the state variant. States are plain values
 * compared member by member, and readers pick out the alternative they need with std::get_if. Site
 * loads start from a cached list, while point loads are numbered so that a slow answer cannot
 * replace a newer one.
 */
#pragma once

#include "core/async/bloc.h"
#include "features/sites/domain/site_use_cases.h"

#include <QStringList>

namespace brindle {

// Lists of entities in a state's text form.
template<typename T>
QString listText(const QList<T> &items)
{
    QStringList parts;
    for (const T &i : items)
        parts << i.toString();
    // No items give "[]"; two items whose texts are a and b give "[a, b]", with no separator after
    // the last.
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Asks for the cached list first and then the back end's, with SiteLoading published before
// either.
struct SiteLoadRequested {
    static constexpr const char *kind = "loadRequested";
    QString toString() const { return QStringLiteral("SiteEvent.loadRequested()"); }
    bool operator==(const SiteLoadRequested &) const = default;
};
// Asks the back end alone; the state on show is kept until it answers.
struct SiteRefreshRequested {
    static constexpr const char *kind = "refreshRequested";
    QString toString() const { return QStringLiteral("SiteEvent.refreshRequested()"); }
    bool operator==(const SiteRefreshRequested &) const = default;
};
using SiteEvent = std::variant<SiteLoadRequested, SiteRefreshRequested>;

// The state before any event is handled. SiteListFacade::Kind follows the order of SiteState's
// alternatives, so a state added or moved there needs the same place in that enum.
struct SiteInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("SiteState.initial()"); }
    bool operator==(const SiteInitial &) const = default;
};
// Carries no sites, so a reader that takes its rows from SiteLoaded has none while this state
// holds.
struct SiteLoading {
    static constexpr const char *kind = "loading";
    QString toString() const { return QStringLiteral("SiteState.loading()"); }
    bool operator==(const SiteLoading &) const = default;
};
// One load can publish this twice, first with the cached sites and then with the refreshed ones;
// each replaces the whole list.
struct SiteLoaded {
    static constexpr const char *kind = "loaded";
    QList<Site> sites;
    QString toString() const { return QStringLiteral("SiteState.loaded(sites: %1)").arg(listText(sites)); }
    bool operator==(const SiteLoaded &) const = default;
};
struct SiteError {
    static constexpr const char *kind = "error";
    QString message;
    QString toString() const { return QStringLiteral("SiteState.error(message: %1)").arg(message); }
    bool operator==(const SiteError &) const = default;
};
using SiteState = std::variant<SiteInitial, SiteLoading, SiteLoaded, SiteError>;

class SiteBloc final : public Bloc<SiteState, SiteEvent> {
public:
    explicit SiteBloc(std::shared_ptr<SiteUseCases> useCases) : Bloc(SiteInitial{}), m_useCases(std::move(useCases)) {}

protected:
    QCoro::Task<> onEvent(SiteEvent event) override;

private:
    // Shared rather than owned alone, because a running onEvent takes its own reference for the
    // time it is suspended.
    std::shared_ptr<SiteUseCases> m_useCases;
};

// The sole alternative of CheckInPointEvent, which is why onEvent can use std::get without
// testing; a second event type would make that call throw std::bad_variant_access.
struct CheckInPointLoadRequested {
    static constexpr const char *kind = "loadRequested";
    QString siteId;
    QString toString() const { return QStringLiteral("CheckInPointEvent.loadRequested(siteId: %1)").arg(siteId); }
    bool operator==(const CheckInPointLoadRequested &) const = default;
};
using CheckInPointEvent = std::variant<CheckInPointLoadRequested>;

// Every state names the site it answers for, so a screen can ignore another site's answer.
struct CheckInPointInitial {
    static constexpr const char *kind = "initial";
    QString toString() const { return QStringLiteral("CheckInPointState.initial()"); }
    bool operator==(const CheckInPointInitial &) const = default;
};
struct CheckInPointLoading {
    static constexpr const char *kind = "loading";
    QString siteId;
    // The text leaves out siteId, so loading states of two sites read alike here although
    // operator== tells them apart.
    QString toString() const { return QStringLiteral("CheckInPointState.loading()"); }
    bool operator==(const CheckInPointLoading &) const = default;
};
struct CheckInPointLoaded {
    // The siteId is the one requested, copied from the event and not taken from the points, so it
    // is known even when the list is empty.
    static constexpr const char *kind = "loaded";
    QString siteId;
    QList<CheckInPoint> points;
    QString toString() const { return QStringLiteral("CheckInPointState.loaded(points: %1)").arg(listText(points)); }
    bool operator==(const CheckInPointLoaded &) const = default;
};
struct CheckInPointError {
    static constexpr const char *kind = "error";
    QString siteId;
    QString message;
    QString toString() const { return QStringLiteral("CheckInPointState.error(message: %1)").arg(message); }
    bool operator==(const CheckInPointError &) const = default;
};
using CheckInPointState = std::variant<CheckInPointInitial, CheckInPointLoading, CheckInPointLoaded, CheckInPointError>;

// What a point picker shows of a state.
QList<CheckInPoint> loadedPointsOf(const CheckInPointState &state);
QString pointsErrorOf(const CheckInPointState &state);

// Each load raises m_latest before it suspends and compares its own number afterwards, so
// overlapping loads end with the newest request's answer whatever order they finish in.
class CheckInPointBloc final : public Bloc<CheckInPointState, CheckInPointEvent> {
public:
    explicit CheckInPointBloc(std::shared_ptr<CheckInPointUseCases> useCases)
        : Bloc(CheckInPointInitial{}), m_useCases(std::move(useCases))
    {
    }

protected:
    QCoro::Task<> onEvent(CheckInPointEvent event) override;

private:
    std::shared_ptr<CheckInPointUseCases> m_useCases;
    quint64 m_latest = 0; // the newest load; an older one that answers late is dropped
};

} // namespace brindle
