#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The windows and the settings once more with a printer present: a cupsd of
# our own with one queue, so that no test can lean on a machine without printers.
window_tests='^(shell_windows_test|config_load_test|main_window_test|settings_restart_test|program_windows_test|single_print_test|print_config_window_test|settings_test|settings_store_test)$'
bash scripts/private-cups.sh run \
    ctest --test-dir build --output-on-failure -j"$(nproc)" -L "$window_tests"
