/*
 * Works out the scale a page is shown at, where none stands for the fitted picture. Zooming out
 * and choosing a scale both end in shown_zoom, so they share one rule for falling back to fitted.
 */
#include "viewer/rules/zoom_scale.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps multiply floats; a scale this close to the fitted one is the fitted one.
bool at_most_fitted(double scale, double fitted) { return scale <= fitted * (1.0 + 1e-9); }

}  // namespace

double fitted_scale(QSize page, QSize box)
{
    if (page.isEmpty())
        return 1.0;
    // The tighter side decides: a 2000x3000 page in a 1000x1500 box gives 0.5.
    return std::min({1.0, double(box.width()) / page.width(), double(box.height()) / page.height()});
}

std::optional<double> shown_zoom(std::optional<double> chosen, double fitted)
{
    if (!chosen || at_most_fitted(*chosen, fitted))
        return std::nullopt;
    return std::min(*chosen, MAX_ZOOM);
}

double zoomed_in(std::optional<double> shown, double fitted)
{
    // From the fitted picture the step starts at the fitted scale, so 0.4 becomes 0.5.
    return std::min(shown.value_or(fitted) * ZOOM_STEP, MAX_ZOOM);
}

std::optional<double> zoomed_out(std::optional<double> shown, double fitted)
{
    if (!shown)
        return std::nullopt;
    // With 0.4 fitted, 0.5 steps back to about 0.4, which the tolerance turns into none.
    return shown_zoom(*shown / ZOOM_STEP, fitted);
}

std::optional<double> zoom_to(double scale, double fitted) { return shown_zoom(scale, fitted); }

QString zoom_description(std::optional<double> shown)
{
    if (!shown)
        return QStringLiteral("Fitted");
    return QStringLiteral("Zoom %1 %").arg(std::lround(*shown * 100.0));
}
