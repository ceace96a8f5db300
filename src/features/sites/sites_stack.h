#pragma once

#include "core/session/session_context.h"
#include "features/sites/picker/site_point_picker.h"
#include "features/sites/presentation/site_bloc.h"
#include "features/sites/presentation/site_list_facade.h"

namespace brindle {

// The session's sites and check-in points; the site list starts loading at once, so it is
// usually ready when it is opened.
struct SitesStack {
    std::shared_ptr<SiteBloc> sites;
    std::shared_ptr<CheckInPointBloc> points;
    std::shared_ptr<ConnectivityMonitor> network;

    // A site and point chooser for one screen (owned by whoever takes it).
    SitePointPicker *newPicker() const { return new SitePointPicker(sites, points, network); }
    QCoro::Task<> close() const;
};

SitesStack makeSitesStack(const SessionContext &context);

} // namespace brindle
