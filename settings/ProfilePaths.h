#pragma once
// Where the profiles' settings files lie below the versioned per-user data folder.
#include <QString>

// kind 1: the versioned per-user data folder; otherwise its "Profiles" folder (made when
// create is set). Empty text when the folder is not there.
QString GetProfilesFolder(int kind, bool create);
// Empty name: the fixed profile file ("profile_fixed.xml" or "profile_fixed_copy.xml");
// otherwise "<folder>/profile.xml" or "<folder>/profile_copy.xml", the sub-folder made when
// missing. Empty text when a folder cannot be made, or when name cannot be a folder of its
// own inside the profiles folder.
QString ProfileFilePath(int kind, const QString& name, bool copy);
// The folder name of a profile name. Characters a folder name cannot hold, "%" itself, and
// names made only of dots and a leading dot (a hidden folder) are percent-encoded, so that two names never share a folder and no
// name leaves the "Profiles" folder; an empty name gives "%".
QString MakeProfileFolderName(const QString& name);
// The profile name a folder name was made from by MakeProfileFolderName ("%" followed by two
// hexadecimal digits stands for that character; any other "%" is kept as it is).
QString ProfileNameFromFolderName(const QString& folder);
