#pragma once
// The per-user settings store that stands in for the registry settings of
// GetSetting/SaveSetting: values by application, section and key, keys
// compared ignoring letter case. Kept as a UTF-8 INI-style file
// "$XDG_CONFIG_HOME/kitchenprint/registry.ini" (~/.config when unset).

#include <QString>

namespace kp::settings {

// The value stored under app/section/key, or `defaultValue` when none is.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = {});

// Stores a value; the file is rewritten at once. Throws kp::Error when the
// file cannot be written.
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// Removes a key (no error when it is absent).
void DeleteSetting(const QString& app, const QString& section, const QString& key);

// Path of the file the store lives in.
QString storePath();

}  // namespace kp::settings
