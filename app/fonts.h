#pragma once

// The program asks for "Segoe UI" and "Consolas"; where they are missing, chosen look-alikes stand in.
void install_font_substitutes();
