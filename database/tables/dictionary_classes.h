#pragma once

/// Registers dictionaries and what is kept in them: variables, xrecords, groups and multiline
/// styles.
void kxdbRegisterDictionaryClasses();
/// The part of that which registers the xrecord classes.
void kxdbInitXrecordClasses();
