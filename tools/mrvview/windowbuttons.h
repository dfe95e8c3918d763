#pragma once
// What an application does for a frameless page: its caption buttons act on the window.
class QWidget;

namespace MrvView {

// Object names of the buttons that act on their page window.
constexpr char CloseButtonName[] = "close";
constexpr char MinimizeButtonName[] = "minimize";
constexpr char MaximizeButtonName[] = "maximize";

// Connects every button of `window` named "close", "minimize" or "maximize" to closing,
// minimising, or maximising and restoring the window. Returns how many were connected.
int connectWindowButtons(QWidget *window);

} // namespace MrvView
