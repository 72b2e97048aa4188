#pragma once

#include <QSize>
#include <QString>

#include <optional>

// A zoomed view's scale is in device pixels per file pixel; none is the picture fitted to the box.
inline constexpr double ZOOM_STEP = 1.25;
inline constexpr double MAX_ZOOM = 8.0;
// The lens shows the page at this many times the view's scale, still at most MAX_ZOOM.
inline constexpr double LENS_MAGNIFICATION = 3.0;

// The scale of the picture fitted to `box` (device pixels): never above 1, as pages are never enlarged.
double fitted_scale(QSize page, QSize box);

// The zoom actually shown for a chosen one: never below the fitted picture, which is none.
std::optional<double> shown_zoom(std::optional<double> chosen, double fitted);

// One step in, from the zoom shown; at most MAX_ZOOM.
double zoomed_in(std::optional<double> shown, double fitted);
// One step out; none once it reaches the fitted picture.
std::optional<double> zoomed_out(std::optional<double> shown, double fitted);
// A chosen scale (1:1, the box's width), as a zoom to show.
std::optional<double> zoom_to(double scale, double fitted);

// What a screen reader is told: "Fitted", or "Zoom 150 %".
QString zoom_description(std::optional<double> shown);
