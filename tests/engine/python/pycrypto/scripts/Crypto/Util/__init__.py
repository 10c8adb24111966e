# An empty stand-in for the scripts' own package: the plug-in stores its modules here.
