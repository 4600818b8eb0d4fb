// Placeholder so an engine area with no sources yet still forms a library.
